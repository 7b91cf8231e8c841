#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "game/base/Enums.h"
#include "game/base/SceneSingleton.h"
#include "game/stage/StageScreensAbove.h"
#include "game/ui/DebugPanel.h"
#include "game/ui/LoadingOverlay.h"
#include "game/ui/ScreenRouter.h"
#include "game/ui/UIPools.h"

namespace eng {
class Canvas;
}  // namespace eng
class UIPlay;
class UILobby;
class UIErrorPopup;
class UITextManager;
class Item_Hp;
class Item_Drop;

/// The UI root: one screen at a time (lobby, play screen, base room), the
/// loading overlay, the gold counter, the pools of health bars and flying
/// gold pieces, the error popup and the hidden debug buttons. Each of those
/// is a part of its own (`ScreenRouter`, `LoadingOverlay`, `UIPools`,
/// `DebugPanel`); the root keeps the operations the rest of the game calls
/// and forwards them.
class UIManager : public SceneSingleton<UIManager>, public StageScreensAbove {
    RH_COMPONENT(UIManager)
public:
    using Screen = ScreenRouter::Screen;

    void Describe(eng::Fields& f) override;

    /// Reports completion first, then fills the health-bar pool and the counters.
    void Load(std::function<void()> action) override;
    void LoadUI();
    void SetLobby();
    void SetPlay() override;
    void SetBaseRoom();
    void ShowGold(bool enable) override;
    Screen CurrentScreen() const { return screens.Current(); }
    void ReturnStagePieces() override;
    void StageLoadFailed() override;
    /// Switches debug mode on exactly when the tap count equals the build's debug tap count.
    void SetDebug();
    void SetDebugBtns();
    /// Start-up cannot go on (broken tables): shown over the loading overlay.
    void ShowStartupError(const std::string& text);
    const std::string& StartupError() const { return loading.StartupError(); }
    /// Kept past the screens: a run whose start failed exits with an error even after its scene is gone.
    static inline bool startupFailed = false;

    void SetErrorPopup(ErrorType type);
    void CheckInventoryNoti();
    /// The bar that says progress cannot be saved, shown while saving fails.
    void ShowSaveTrouble(bool failing);

    Item_Hp* ShowHP(eng::SceneObject* target, float ratio) { return pools.ShowHP(target, ratio); }
    void ReturnHP(int instanceID, Item_Hp* item_Hp) { pools.ReturnHP(instanceID, item_Hp); }
    /// credited: the gold is saved already and the piece only shows it arriving.
    void DropItem(ItemType itemType, glm::vec3 startPosition_01, glm::vec3 startPosition_02, int addGold, int index,
                  bool isUI, bool credited = false) {
        pools.DropItem(itemType, startPosition_01, startPosition_02, addGold, index, isUI, credited);
    }
    void ReturnDropItem(Item_Drop* item_Drop) { pools.ReturnDropItem(item_Drop); }
    UIPools& Pools() { return pools; }

    /// The loading overlay closes; the end of its clip asks the stage manager to load the stage.
    void CloseStageLoading() override { loading.Close(*this); }
    /// The loading overlay opens and hides itself when its clip ends.
    void PlayStageLoadingOpen() override { loading.Open(*this); }
    const LoadingOverlay& Loading() const { return loading; }

    // Debug buttons.
    void DebugPrevStage_OnClick();
    void DebugNextStage_OnClick();
    void UIOnOff();
    void ShowMediationDebugger_OnClick() { debug.ShowMediationDebugger(); }
    void AdsOnOff_OnClick() { debug.AdsOnOff(); }
    bool IsUIOn() const { return debug.IsUIOn(); }
    /// Debug toggle: with debug mode on and this off, rewarded requests succeed at once.
    bool IsAdsOn() const { return debug.IsAdsOn(); }

    UIPlay* UiPlay() const { return screens.Play(); }
    UILobby* UiLobby() const { return screens.Lobby(); }
    /// The base room's screen object (its component lives with the room).
    eng::SceneObject* BaseRoomScreen() const { return screens.BaseRoom(); }
    UITextManager* UiTextManager() const { return uiTextManager.get(); }
    eng::Canvas* Canvas() const { return m_uiCanvas.get(); }

protected:
    void Init() override;

private:
    ScreenRouter screens;
    LoadingOverlay loading;
    UIPools pools;
    DebugPanel debug;
    eng::Ref<eng::Canvas> m_uiCanvas;            ///< the main UI canvas
    eng::Ref<UIErrorPopup> m_uiErrorPopup;       ///< the error popup; none: errors go unshown
    eng::Ref<UITextManager> uiTextManager;       ///< counters and texts
    eng::Ref<eng::SceneObject> m_getChNoti;      ///< badge: a newly obtained character
    eng::Ref<eng::SceneObject> m_getHammerNoti;  ///< badge: a newly obtained punch
    eng::Ref<eng::SceneObject> m_saveNotice;     ///< bar shown while progress cannot be saved
};
