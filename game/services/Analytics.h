#pragma once
#include <map>
#include <string>

/// The game's analytics events, handed to the publisher kit at once.
namespace Analytics {
using Params = std::map<std::string, std::string>;

void LogEvent(const std::string& name, const Params& params = {});
/// The kit's own rewarded-video-ended event, with extra parameters.
void LogRewardedVideoEnded(const Params& extra);
/// "{mode}_{stage}", the "StageNo" value of the stage events.
std::string StageTag(int mode, int stage);
}  // namespace Analytics
