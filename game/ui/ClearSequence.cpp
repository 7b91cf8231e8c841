/*
 * Walks through the popups after a clear as a chain of short routines on the host. Begin picks the
 * first step; a step either shows a popup and ends, leaving the popup's closing to start the next
 * one, or finds nothing to show and starts the next step itself. The chain ends in OfferReady on
 * the result panel. One handle, flowRoutine, names the current step, which is how Reset and Next
 * can cancel it.
 */
#include "game/ui/ClearSequence.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/data/RewardTrack.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/ResultPanel.h"
#include "game/ui/UIClearRewardInfo.h"
#include "game/ui/UIGroupClearPopup.h"
#include "game/ui/UIModeFreeUnLockPopup.h"
#include "game/ui/UIModeUnLockPopup.h"
#include "game/ui/UIRatePopup.h"
#include "game/ui/UIShow.h"

void ClearSequence::Describe(eng::Fields& f) {
    f("uiRatePopup", uiRatePopup);
    f("m_uiClearRewardInfo", m_uiClearRewardInfo);
    f("uiGroupClearPopup", uiGroupClearPopup);
    f("uiModeUnLockPopup", uiModeUnLockPopup);
    f("uiModeFreeUnLockPopup", uiModeFreeUnLockPopup);
    f("uiBaseUnlockPopup", uiBaseUnlockPopup);
}

// The pending step is stopped before the popups are hidden, so a step still waiting from the last
// stage cannot open its popup over the new one.
void ClearSequence::Reset() {
    host_.StopRoutine(flowRoutine);
    UIShow::Set(uiBaseUnlockPopup, false);
    for (const eng::Component* c : std::initializer_list<const eng::Component*>{
             uiRatePopup.get(), m_uiClearRewardInfo.get(), uiGroupClearPopup.get(), uiModeUnLockPopup.get(),
             uiModeFreeUnLockPopup.get()})
        UIShow::Set(c, false);
}

// For calls from outside the chain, such as a popup closing. Stopping the old step first means
// that two calls in quick succession leave only the later step waiting.
void ClearSequence::Next(eng::Routine step) {
    host_.StopRoutine(flowRoutine);
    flowRoutine = host_.StartRoutine(std::move(step));
}

// Does not stop flowRoutine, because that handle still names the step making this call. The handle
// moves on to the new step, so the caller must do nothing more after it.
void ClearSequence::Then(eng::Routine step) {
    flowRoutine = host_.StartRoutine(std::move(step));
}

void ClearSequence::Begin(const RewardMeterAdvance& meter) {
    if (meter.rewardIndex != 0) {
        Next(ShowClearRewardInfo(meter));
    } else {
        HideRewardInfo();
        Next(ShowUnLockPopup());
    }
}

void ClearSequence::HideRewardInfo() {
    UIShow::Set(m_uiClearRewardInfo.get(), false);
}

// The meter is taken by value: the routine sleeps for a second, and a reference to the caller's
// object could be dangling by then.
eng::Routine ClearSequence::ShowClearRewardInfo(RewardMeterAdvance meter) {
    co_await eng::WaitSeconds(1.0f);
    if (auto* panel = m_uiClearRewardInfo.get()) {
        panel->Owner()->SetActive(true);
        panel->SetInfo(meter);  // goes on through StartUnLockPopup
        co_return;
    }
    // Without the panel the clear goes on as when it closes with nothing reached.
    Then(ShowUnLockPopup());
}

bool ClearSequence::ShowRatePopup() {
    auto* rate = uiRatePopup.get();
    if (!rate) return false;
    rate->Owner()->SetActive(true);
    return true;
}

void ClearSequence::ShowBaseUnlock() {
    UIShow::Set(uiBaseUnlockPopup, true);
}

void ClearSequence::StartUnLockPopup() {
    Next(ShowUnLockPopup());
}

void ClearSequence::StartClearGroupPopup() {
    Next(ShowClearGroupPopup());
}

eng::Routine ClearSequence::ShowUnLockPopup() {
    auto* stages = StageManager::instance();
    auto* user = UserDataManager::instance();
    const int mode = stages->Run().CurrentModeNo;
    if (stages->IsDaily()) {
        // No mode or group is cleared by a daily stage: straight to the gold offer.
        result_.OfferReady();
        co_return;
    }
    // Results 1 and 3 both offer the next mode: 1 shows the unlock offer, 3 opens the mode for
    // free. Any other result, a next mode without stages, or one whose unlock state is no longer 0
    // goes straight to the group step.
    const int r = user->CheckNextModeUnLock(mode);
    const bool nextModeExists = TableManager::instance()->GetModeStageCount(mode + 1) > 0;
    if (nextModeExists && (r == 1 || r == 3) && user->GetUnLockMode(mode + 1) == 0) {
        eng::Log::Info("isNextModeLock false{}", stages->Run().CurrentStageNo);
        eng::Log::Info("_isUnLockPopup true");
        co_await eng::WaitSeconds(0.5f);
        // The free unlock is saved before its popup is shown, so it does not depend on the popup
        // being present or being closed.
        if (r == 3) user->SaveUnLockMode(mode + 1);
        eng::Component* popup = r == 3 ? static_cast<eng::Component*>(uiModeFreeUnLockPopup.get())
                                       : static_cast<eng::Component*>(uiModeUnLockPopup.get());
        if (popup) {
            popup->Owner()->SetActive(true);
            co_return;
        }
        // No popup to offer it: the clear goes on as if it had been closed.
    }
    Then(ShowClearGroupPopup());
}

eng::Routine ClearSequence::ShowClearGroupPopup() {
    auto* stages = StageManager::instance();
    auto* user = UserDataManager::instance();
    const int mode = stages->Run().CurrentModeNo, group = stages->Run().CurrentGroupNo;
    // The popup is tested first: without it the group is not marked as celebrated either. The
    // stored flag must still be 0, which limits the popup to once per group.
    if (uiGroupClearPopup && user->ClearCurrentGroup(mode, group, stages->Run().CurrentStageNo) &&
        user->GetModeGroupClear(mode, group) == 0) {
        co_await eng::WaitSeconds(0.5f);
        user->SaveModeGroupClear(mode, group);
        UIShow::Set(uiGroupClearPopup.get(), true);
        if (auto* popup = uiGroupClearPopup.get()) popup->Init();
        co_return;
    }
    result_.OfferReady();
}
