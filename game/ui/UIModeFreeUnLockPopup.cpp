/*
 * Handles the popup's two buttons: one leaves for the lobby with the next mode chosen, the other
 * carries on with the clear sequence.
 */
#include "game/ui/UIModeFreeUnLockPopup.h"

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "game/stage/StageManager.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"

void UIModeFreeUnLockPopup::Describe(eng::Fields& f) {
    f.Handler("PlayFreeUnLockMode_OnClick", [this](int) { PlayFreeUnLockMode_OnClick(); });
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
}

void UIModeFreeUnLockPopup::PlayFreeUnLockMode_OnClick() {
    auto* ui = UIManager::instance();
    UIPlay* play = ui->UiPlay();
    // Set before OnPlayExit brings up the lobby, so the lobby already knows its target; from mode
    // 1 it is told 2.
    if (auto* lobby = ui->UiLobby()) lobby->SetGotoPlayMode(StageManager::instance()->Run().CurrentModeNo + 1);
    if (play) play->OnPlayExit();
}

void UIModeFreeUnLockPopup::Close_OnClick() {
    if (auto* play = UIManager::instance()->UiPlay()) play->StartClearGroupPopup();
    Owner()->SetActive(false);
}
