#pragma once
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/actors/SteerAbove.h"
#include "game/stage/PlayViewAbove.h"

struct RewardMeterAdvance;

namespace eng {
class Joystick;
class Text;
class Animation;
class RectTransform;
}  // namespace eng
class LaunchJoystick;
class UIRatePopup;
class UIClearRewardInfo;
class UIGroupClearPopup;
class UIModeUnLockPopup;
class UIModeFreeUnLockPopup;
class UIItem;
class UIItemPopup;

/// The play screen: the launch stick, launch icons, hints, skip and replay
/// during play; the clear panel (stars, clear gold, extra-gold offer) or
/// the fail panel at the end, and the buttons that lead on.
class UIPlay : public eng::Component, public PlayViewAbove, public SteerAbove {
    RH_COMPONENT(UIPlay)
public:
    void Describe(eng::Fields& f) override;
    void LateUpdate() override;

    void Init();
    void SetDrawJoystick(bool enable) override;
    void OnJoystickInfo(bool enable);
    void SetMissiles(int count) override;
    void ShowButtonSkipStage(bool show) override;
    void StageResult(bool _clear, int rating) override;
    void SetClickClearUI(bool isUnLodk);
    void AniEndEvent_Result(int _value);
    void OnPlayExit() override;
    bool ShowRatePopup() override;
    float TopBarShare() const override;
    /// The clear sequence's next steps, started by its panels and popups.
    void StartUnLockPopup();
    void StartClearGroupPopup();

    void PlayExit_OnClick();
    void NextStage_OnClick();
    void RetryStage_OnClick();
    void RePlayStage_OnClick();
    void SkipStage_OnClick();
    void ClearAddGoldReward_OnClick();

    eng::Joystick* Joystick() const override;
    LaunchJoystick* GetLaunchJoystick() const;
    bool IsClickClearUI() const { return isClickClearUI; }
    UIRatePopup* UiRatePopup() const;
    UIClearRewardInfo* UiClearRewardInfo() const;

    // Content.
    eng::Ref<eng::SceneObject> m_gameResultClear, m_gameResultFail;
    std::vector<eng::Ref<eng::SceneObject>> m_gameResultStar;
    std::vector<eng::Ref<eng::SceneObject>> m_imgMissiles;
    eng::Ref<LaunchJoystick> m_joystick;
    eng::Ref<eng::SceneObject> m_fingerTutorial, m_joystickText, m_Item;
    eng::Ref<eng::SceneObject> uiButtonSkipStage, uiButtonRePlayStage, uiButtonSkipStageResult, uiButtonClearAddGold;
    eng::Ref<UIRatePopup> uiRatePopup;
    eng::Ref<UIClearRewardInfo> m_uiClearRewardInfo;
    eng::Ref<UIGroupClearPopup> uiGroupClearPopup;
    eng::Ref<UIModeUnLockPopup> uiModeUnLockPopup;
    eng::Ref<UIModeFreeUnLockPopup> uiModeFreeUnLockPopup;
    eng::Ref<eng::SceneObject> uiBaseUnlockPopup;  ///< the notice that the base room has opened, shown once by "next"
    eng::Ref<UIItem> uiItem;
    eng::Ref<UIItemPopup> uiItemPopup;
    float addGoldBurstRange = 240;  ///< canvas units a gold piece bursts out from the offer, at most
    eng::Ref<eng::Text> m_failMessage;
    eng::Ref<eng::Text> m_nextLabel;
    std::vector<std::string> nextLabels;  ///< the clear panel's next button: after a stage, after a daily stage
    /// The fail panel's line for each cause: out of punches, a bystander hurt, the player knocked out.
    std::vector<std::string> failMessages;
    /// Seconds the fail panel waits after a death, so the player sees what happened first.
    float failPanelDelay = 0;
    /// How much of the stick shows while a fist flies, so the flight under it stays in sight.
    float joystickFlightAlpha = 1;
    /// Last stage of mode 1 whose "drag to punch" line is shown, until that stage's first launch.
    int joystickTextLastStage = 0;
    /// The extra-gold offer's line and its swinging multiplier; both stop once the offer is taken.
    eng::Ref<eng::SceneObject> m_clearAddGoldOffer;
    eng::Ref<eng::Animation> m_clearAddGoldMultiplier;
    /// The pieces of the bar along the top (buttons, caption, launch icons); the stage shows below them.
    std::vector<eng::Ref<eng::RectTransform>> m_topBar;
    /// The fail panel's card, what lies under it, and the canvas units it loses with no skip button to offer.
    eng::Ref<eng::RectTransform> m_failCard;
    std::vector<eng::Ref<eng::RectTransform>> m_failBelowCard;
    float failCardShrink = 0;

    // State.
    bool isClickClearUI = true;
    int clearGetGoldValue = 0;
    bool isClearGetGold = false;
    bool isClearAddGoldGet = false;

    // What the screen was last asked to show (read by the stage tests).
    bool joystickShown = false;
    bool failCardLaidOut = false;
    float failCardHeight = 0, failCardShift = 0;
    bool fingerWanted = false;  ///< the finger hint is asked for; it still hides while a fist flies
    bool skipShown = false;
    int missilesShown = 0;
    int missileIconPunch = 0;  ///< the punch whose picture the launch icons show; 0: the content's own
    int results = 0;
    bool lastClear = false;
    int lastRating = -1;

private:
    eng::Routine ShowResultRating(int rating);
    eng::Routine ShowFail(float delay);
    void SetClearAddGoldOffer(bool open);
    void RefreshMissileIcons();
    void FitFailCard(bool withSkip);
    eng::Routine ShowClearRewardInfo(RewardMeterAdvance meter);
    eng::Routine ShowUnLockPopup();
    eng::Routine ShowClearGroupPopup();
    void AddRewardGold();
    void HideResultPanels();
    static void Show(const eng::Ref<eng::SceneObject>& o, bool show);
    static void Show(const eng::Component* c, bool show);
    bool PanelShown(const eng::Ref<eng::SceneObject>& o) const;
    eng::RoutineHandle ratingRoutine, flowRoutine;
};
