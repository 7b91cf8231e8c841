#include "game/stage/StageTuning.h"

#include "engine/log/Log.h"

float StageTuning::CheckClearWaitTime(int mode) const {
    const size_t i = static_cast<size_t>(mode - 1);
    if (mode < 1 || i >= checkClearWaitTime.size()) {
        eng::Log::Error("StageManager: checkClearWaitTime has no entry for mode {}", mode);
        return checkClearWaitTime.empty() ? 0.0f : checkClearWaitTime.back();
    }
    return checkClearWaitTime[i];
}
