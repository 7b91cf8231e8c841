#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/actors/SteerAbove.h"
#include "game/stage/PlayViewAbove.h"
#include "game/ui/ClearSequence.h"
#include "game/ui/LaunchIcons.h"
#include "game/ui/PlayHint.h"
#include "game/ui/PlayTopBar.h"
#include "game/ui/ResultPanel.h"

namespace eng {
class Joystick;
}  // namespace eng
class LaunchJoystick;
class UIRatePopup;
class UIClearRewardInfo;

/// The play screen: the launch stick, launch icons, hints, skip and replay
/// during play; the clear panel (stars, clear gold, extra-gold offer) or
/// the fail panel at the end, and the buttons that lead on. Its panels are
/// parts of their own (`PlayHint`, `LaunchIcons`, `PlayTopBar`,
/// `ResultPanel`, `ClearSequence`); the screen keeps the operations the
/// stage and the popups call, and the stick.
class UIPlay : public eng::Component, public PlayViewAbove, public SteerAbove {
    RH_COMPONENT(UIPlay)
public:
    void Describe(eng::Fields& f) override;
    void LateUpdate() override;

    void Init();
    void SetDrawJoystick(bool enable) override;
    void OnJoystickInfo(bool enable) { hint.Show(enable); }
    void SetMissiles(int count) override { icons.Show(count); }
    void ShowButtonSkipStage(bool show) override { topBar.ShowSkip(show); }
    void StageResult(bool _clear, int rating) override;
    void SetClickClearUI(bool isUnLodk);
    void AniEndEvent_Result(int _value) { result.SetMultiplier(_value); }
    void OnPlayExit() override;
    bool ShowRatePopup() override { return sequence.ShowRatePopup(); }
    float TopBarShare() const override { return topBar.Share(); }
    /// The clear sequence's next steps, started by its panels and popups.
    void StartUnLockPopup() { sequence.StartUnLockPopup(); }
    void StartClearGroupPopup() { sequence.StartClearGroupPopup(); }

    void PlayExit_OnClick();
    void NextStage_OnClick();
    void RetryStage_OnClick();
    void RePlayStage_OnClick();
    void SkipStage_OnClick();
    void ClearAddGoldReward_OnClick() { result.TakeOffer(); }

    eng::Joystick* Joystick() const override;
    LaunchJoystick* GetLaunchJoystick() const;
    /// The result buttons respond (false while a clear is being shown).
    bool IsClickClearUI() const { return result.ButtonsRespond(); }
    /// A result panel is up.
    bool ResultShown() const { return result.ClearShown() || result.FailShown(); }
    UIRatePopup* UiRatePopup() const { return sequence.RatePopup(); }
    UIClearRewardInfo* UiClearRewardInfo() const { return sequence.RewardInfo(); }

private:
    PlayHint hint;
    LaunchIcons icons;
    PlayTopBar topBar;
    ResultPanel result{*this};
    ClearSequence sequence{*this, result};
    eng::Ref<LaunchJoystick> m_joystick;  ///< the launch stick
    /// How much of the stick shows while a fist flies, so the flight under it stays in sight.
    float joystickFlightAlpha = 1;
};
