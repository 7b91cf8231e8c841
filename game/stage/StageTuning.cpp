/*
 * Binds the stage tuning values to their content field names and looks up the wait of a mode.
 */
#include "game/stage/StageTuning.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"

void StageTuning::Describe(eng::Fields& f) {
    f("missileCount", missileCount);
    f("scareMinDistance", scareMinDistance);
    f("checkClearWaitTime", checkClearWaitTime);
    f("getGoldAmount", getGoldAmount);
    f("modeUnLockClearStageNo", modeUnLockClearStageNo);
    f("modeFreeUnLockClearStageNo", modeFreeUnLockClearStageNo);
    f("stageNoZoomInOut", stageNoZoomInOut);
    f("showStepClearRewardPopup", showStepClearRewardPopup);
}

float StageTuning::CheckClearWaitTime(int mode) const {
    // With three entries, mode 3 reads index 2; modes 0 and 4 are logged and get index 2 as well.
    // An empty list gives 0.
    const size_t i = static_cast<size_t>(mode - 1);
    if (mode < 1 || i >= checkClearWaitTime.size()) {
        eng::Log::Error("StageManager: checkClearWaitTime has no entry for mode {}", mode);
        return checkClearWaitTime.empty() ? 0.0f : checkClearWaitTime.back();
    }
    return checkClearWaitTime[i];
}
