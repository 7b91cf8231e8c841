#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "game/actors/HealthBarsAbove.h"
#include "game/base/Enums.h"
#include "game/base/SceneSingleton.h"
#include "game/stage/StageScreensAbove.h"
#include "game/ui/Pool.h"

namespace eng {
class Camera;
class Canvas;
class Text;
}  // namespace eng
class UIPlay;
class UILobby;
class UIErrorPopup;
class UITextManager;
class Item_Hp;
class Item_Drop;

/// The UI root: one screen at a time (lobby, play screen, base room), the
/// loading overlay, the gold counter, the pools of health bars and flying
/// gold pieces, the error popup and the hidden debug buttons.
class UIManager : public SceneSingleton<UIManager>, public StageScreensAbove, public HealthBarsAbove {
    RH_COMPONENT(UIManager)
public:
    void Describe(eng::Fields& f) override;

    /// Reports completion first, then fills the health-bar pool and the counters.
    void Load(std::function<void()> action) override;
    void LoadUI();
    void SetLobby();
    void SetPlay() override;
    void SetBaseRoom();
    void ShowGold(bool enable) override;
    void ReturnStagePieces() override;
    /// Every bar shown goes back to the pool.
    void ReturnAllHP();
    void StageLoadFailed() override;
    /// Switches debug mode on exactly when the tap count equals the build's debug tap count.
    void SetDebug();
    void SetDebugBtns();
    /// Start-up cannot go on (broken tables): shown over the loading overlay.
    void ShowStartupError(const std::string& text);
    const std::string& StartupError() const { return startupError; }
    /// Kept past the screens: a run whose start failed exits with an error even after its scene is gone.
    static inline bool startupFailed = false;

    void SetErrorPopup(ErrorType type);
    void CheckInventoryNoti();

    // Pools.
    Item_Hp* ShowHP(eng::SceneObject* target, float ratio);
    void ReturnHP(int instanceID, Item_Hp* item_Hp);
    eng::Component* ShowHealthBar(eng::SceneObject* target, float ratio) override;
    void ReturnHealthBar(int instanceID, eng::Component* bar) override;
    /// credited: the gold is saved already and the piece only shows it arriving.
    void DropItem(ItemType itemType, glm::vec3 startPosition_01, glm::vec3 startPosition_02, int addGold, int index,
                  bool isUI, bool credited = false);
    void ReturnDropItem(Item_Drop* item_Drop);
    size_t FreeHpCount() const { return m_hpList.FreeCount(); }
    size_t HpInUseCount() const { return m_showHpDictionary.size(); }
    size_t FreeDropCount() const { return m_dropItemList.FreeCount(); }

    /// The loading overlay: shows it (if hidden) and plays "UI_Loading_01",
    /// whose end asks the stage manager to load the stage.
    void CloseStageLoading() override;
    /// Plays "UI_Loading_02" (showing the overlay if hidden); it hides itself when it ends.
    void PlayStageLoadingOpen() override;
    bool StageLoadingShown() const;
    eng::SceneObject* StageLoading() const { return m_stageLoading.get(); }

    // Debug buttons.
    void DebugPrevStage_OnClick();
    void DebugNextStage_OnClick();
    void UIOnOff();
    void ShowMediationDebugger_OnClick();
    void AdsOnOff_OnClick();

    UIPlay* UiPlay() const;
    UILobby* UiLobby() const;
    /// The base room's screen object (its component lives with the room).
    eng::SceneObject* BaseRoomScreen() const { return m_uiBaseRoom.get(); }
    UITextManager* UiTextManager() const { return uiTextManager.get(); }
    /// The bar that says progress cannot be saved, shown while saving fails.
    void ShowSaveTrouble(bool failing);
    eng::Canvas* Canvas() const { return m_uiCanvas.get(); }
    bool IsUIOn() const { return isUIOn; }

    /// Debug toggle: with debug mode on and this off, rewarded requests succeed at once.
    bool IsAdsOn = false;
    // Which error was shown last and how many were shown (the advertising tests read them).
    int errorPopups = 0;
    ErrorType lastError = ErrorType::Ads;
    bool goldShown = false;

    enum class Screen { None, Play, Lobby, BaseRoom };
    Screen current = Screen::None;

    static constexpr const char* CLIP_CLOSE = "UI_Loading_01";
    static constexpr const char* CLIP_OPEN = "UI_Loading_02";

protected:
    void Init() override;

private:
    eng::Routine LoadingFallback(int endValue);
    eng::Routine DebugStep(bool next);
    void PlayLoadingClip(const char* clip, int endValue);
    /// One hidden pool item from its template; null (logged) when it has no T.
    template <class T>
    T* MakePoolItem(const eng::Template* t, const char* what);
    void ShowScreen(eng::SceneObject* o, bool show);

    eng::Ref<eng::Camera> m_uiCamera;
    eng::Ref<eng::Canvas> m_uiCanvas, m_uiCanvasAds;
    eng::Ref<eng::Transform> m_itemTransform;
    eng::Asset<eng::Template> m_hpItem, m_dropItem;
    eng::Ref<eng::Transform> m_trGold;
    eng::Ref<UIPlay> m_uiPlay;
    eng::Ref<UILobby> m_uiLobby;
    eng::Ref<eng::SceneObject> m_uiBaseRoom;
    eng::Ref<eng::SceneObject> m_gold;
    eng::Ref<eng::SceneObject> m_stageLoading;
    eng::Ref<UIErrorPopup> m_uiErrorPopup;
    eng::Ref<UITextManager> uiTextManager;
    eng::Ref<eng::SceneObject> m_getChNoti, m_getHammerNoti;
    std::vector<eng::Ref<eng::SceneObject>> m_debugBtns;
    eng::Ref<eng::Text> text_AdsOnOff;
    eng::Ref<eng::SceneObject> m_startupError;  ///< panel shown when start-up stops
    eng::Ref<eng::SceneObject> m_saveNotice;    ///< bar shown while progress cannot be saved
    eng::Ref<eng::Text> text_StartupError;
    int dropItemCount = 25;           ///< flying items made up front
    int hpItemCount = 5;              ///< health bars made at load
    float loadingClipSeconds = 0.4f;  ///< the overlay's wait when it has no clips

    Pool<Item_Hp> m_hpList;
    std::map<int, eng::Ref<Item_Hp>> m_showHpDictionary;
    Pool<Item_Drop> m_dropItemList;
    eng::Ref<eng::SceneObject> joystickHome;
    bool isUIOn = true;
    bool isClickDebubStage = false;
    bool fallbackShown = false;
    std::string startupError;
};
