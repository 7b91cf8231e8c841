#pragma once
#include <vector>

namespace eng {
class Fields;
}

/// The stage flow's tuning, set in the content on the stage manager. The
/// per-mode lists are indexed by mode - 1 (the daily mode is the third entry).
struct StageTuning {
    int missileCount = 3;                         ///< launches the player gets per stage
    float scareMinDistance = 3;                   ///< how near the fist flight passes to scare an enemy
    std::vector<float> checkClearWaitTime;        ///< per mode: seconds a clear waits before it is recorded
    std::vector<int> getGoldAmount;               ///< gold paid for a clear, by its rating 0, 1, 2
    std::vector<int> modeUnLockClearStageNo;      ///< per mode: the stage whose clear offers the next mode
    std::vector<int> modeFreeUnLockClearStageNo;  ///< per mode: the stage from which the next mode is free
    int stageNoZoomInOut = 0;                     ///< stages up to this number open with the camera zoom
    int showStepClearRewardPopup = 0;             ///< steps of the clear-reward meter

    void Describe(eng::Fields& f);
    /// The mode's wait; a mode the list does not reach gets its last entry, with a log line.
    float CheckClearWaitTime(int mode) const;
};
