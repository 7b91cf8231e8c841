/*
 * Switches the UI between lobby, play screen and base room by activating one root object and
 * deactivating the others. Each Show method also sets the gold counter and records the current
 * screen, except that the first lobby leaves the counter alone. Unset references are skipped, so a
 * partly filled UI still switches.
 */
#include "game/ui/ScreenRouter.h"

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/BaseRoomAbove.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIPlay.h"

void ScreenRouter::Describe(eng::Fields& f) {
    f("m_uiPlay", m_uiPlay);
    f("m_uiLobby", m_uiLobby);
    f("m_uiBaseRoom", m_uiBaseRoom);
    f("m_gold", m_gold);
}

void ScreenRouter::Show(eng::SceneObject* o, bool show) {
    if (o) o->SetActive(show);
}

// Leaves the current screen value as it is; only the Show methods for whole screens change it.
void ScreenRouter::HideAll() {
    Show(m_uiBaseRoom.get(), false);
    if (auto* lobby = m_uiLobby.get()) Show(lobby->Owner(), false);
    if (auto* play = m_uiPlay.get()) {
        Show(play->Owner(), false);
        play->Init();
    }
}

void ScreenRouter::ShowLobby(bool first) {
    if (!first) {
        Show(m_uiBaseRoom.get(), false);
        if (auto* play = m_uiPlay.get()) Show(play->Owner(), false);
    }
    current = Screen::Lobby;
    if (!first) ShowGold(true);
    if (auto* lobby = m_uiLobby.get()) {
        Show(lobby->Owner(), true);
        lobby->Init();
    }
}

void ScreenRouter::ShowPlay() {
    Show(m_uiBaseRoom.get(), false);
    if (auto* lobby = m_uiLobby.get()) Show(lobby->Owner(), false);
    if (auto* play = m_uiPlay.get()) {
        play->Init();
        Show(play->Owner(), true);
    }
    ShowGold(false);
    current = Screen::Play;
}

void ScreenRouter::ShowBaseRoom() {
    Show(m_uiBaseRoom.get(), true);
    if (auto* lobby = m_uiLobby.get()) Show(lobby->Owner(), false);
    if (auto* play = m_uiPlay.get()) Show(play->Owner(), false);
    ShowGold(true);
    current = Screen::BaseRoom;
    // Comes last, when the screen object is already active and recorded as current.
    if (auto* door = BaseRoomAbove::Get()) door->InitScreen();
}

void ScreenRouter::ShowGold(bool enable) {
    Show(m_gold.get(), enable);
}
