#pragma once
#include "engine/base/Object.h"

namespace eng {
class Fields;
class SceneObject;
}  // namespace eng
class UIPlay;
class UILobby;

/// The three screens of the UI root (lobby, play screen, base room), one shown
/// at a time, and the gold counter shown beside the lobby and the base room.
class ScreenRouter {
public:
    enum class Screen { None, Play, Lobby, BaseRoom };

    void Describe(eng::Fields& f);

    /// At creation: every screen hidden, the play screen made ready.
    void HideAll();
    /// The lobby, initialised; first: the one after start-up, which leaves the rest as they are.
    void ShowLobby(bool first);
    /// The play screen, initialised before it shows.
    void ShowPlay();
    /// The base room screen; its room initialises it.
    void ShowBaseRoom();
    void ShowGold(bool enable);

    Screen Current() const { return current; }
    UIPlay* Play() const { return m_uiPlay.get(); }
    UILobby* Lobby() const { return m_uiLobby.get(); }
    eng::SceneObject* BaseRoom() const { return m_uiBaseRoom.get(); }

private:
    static void Show(eng::SceneObject* o, bool show);

    eng::Ref<UIPlay> m_uiPlay;                ///< the play screen
    eng::Ref<UILobby> m_uiLobby;              ///< the lobby
    eng::Ref<eng::SceneObject> m_uiBaseRoom;  ///< the base room's screen object (its component lives with the room)
    eng::Ref<eng::SceneObject> m_gold;        ///< the gold counter
    Screen current = Screen::None;
};
