#pragma once
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

struct RewardMeterAdvance;

namespace eng {
class Component;
class Fields;
class SceneObject;
}  // namespace eng
class ResultPanel;
class UIRatePopup;
class UIClearRewardInfo;
class UIGroupClearPopup;
class UIModeUnLockPopup;
class UIModeFreeUnLockPopup;

/// What follows a clear on the play screen, one step at a time: the reward
/// meter's panel, the next mode's unlock offer, the group-clear popup, then the
/// result's extra-gold offer. Each popup goes on with the next step when it
/// closes. Also the rating popup and the base room's opening notice.
class ClearSequence {
public:
    /// Its routines run on host, the play screen; its end readies result's offer.
    ClearSequence(eng::Component& host, ResultPanel& result) : host_(host), result_(result) {}

    void Describe(eng::Fields& f);
    /// A new stage: every popup hidden, no step pending.
    void Reset();
    /// The clear is rated: the reward panel first when the meter moved towards a reward.
    void Begin(const RewardMeterAdvance& meter);
    /// From the unlock step (after the reward panel) or from the group step.
    void StartUnLockPopup();
    void StartClearGroupPopup();
    void HideRewardInfo();
    /// Shows the rating popup; false without one.
    bool ShowRatePopup();
    /// The notice that the base room has opened.
    void ShowBaseUnlock();

    UIRatePopup* RatePopup() const { return uiRatePopup.get(); }
    UIClearRewardInfo* RewardInfo() const { return m_uiClearRewardInfo.get(); }

private:
    eng::Routine ShowClearRewardInfo(RewardMeterAdvance meter);
    eng::Routine ShowUnLockPopup();
    eng::Routine ShowClearGroupPopup();
    /// The next step, in place of the one pending.
    void Next(eng::Routine step);
    /// The next step, started by the step that is running (which ends with it).
    void Then(eng::Routine step);

    eng::Component& host_;
    ResultPanel& result_;
    eng::Ref<UIRatePopup> uiRatePopup;                      ///< the rating popup, asked once after a clear
    eng::Ref<UIClearRewardInfo> m_uiClearRewardInfo;        ///< the reward meter's panel
    eng::Ref<UIGroupClearPopup> uiGroupClearPopup;          ///< the popup for a group's last stage cleared
    eng::Ref<UIModeUnLockPopup> uiModeUnLockPopup;          ///< the next mode's unlock offer (an advertisement)
    eng::Ref<UIModeFreeUnLockPopup> uiModeFreeUnLockPopup;  ///< the next mode opened for free
    eng::Ref<eng::SceneObject> uiBaseUnlockPopup;  ///< the notice that the base room has opened, shown once by "next"
    eng::RoutineHandle flowRoutine;
};
