/*
 * Events go straight to the current publisher kit and are dropped silently when there is none;
 * nothing is queued.
 */
#include "game/services/Analytics.h"

#include "engine/publisher/PublisherKit.h"

namespace Analytics {

void LogEvent(const std::string& name, const Params& params) {
    if (auto* kit = eng::PublisherKit::Current()) kit->LogEvent(name, params);
}

void LogRewardedVideoEnded(const Params& extra) {
    if (auto* kit = eng::PublisherKit::Current()) kit->LogRewardedVideoEnded(extra);
}

// Mode 1, stage 12 gives "1_12".
std::string StageTag(int mode, int stage) {
    return std::to_string(mode) + "_" + std::to_string(stage);
}

}  // namespace Analytics
