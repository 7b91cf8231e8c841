#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/base/Provided.h"

/// What the save store asks of the managers above it: the stage it records,
/// the stage tuning it unlocks by, and where it reports.
/// Implemented above, in game/top (`LinkGameModules`), over the stage manager,
/// the UI root and analytics. Without one, reads give 0 or an empty list and
/// reports go nowhere.
class SaveDataAbove : public Provided<SaveDataAbove> {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    /// Redraw the gold counter after gold changed.
    virtual void RefreshGold() = 0;
    /// The stage sequencer's current stage number (0 when unset).
    virtual int CurrentStageNo() const = 0;
    /// The stage sequencer's per-mode unlock lists: entry k belongs to mode k + 1.
    virtual std::vector<int> ModeUnLockClearStageNo() const = 0;
    virtual std::vector<int> ModeFreeUnLockClearStageNo() const = 0;
    /// Steps of the clear-reward meter (0: the meter does not move).
    virtual int RewardMeterLength() const = 0;
    /// An analytics event with its parameters.
    virtual void AnalyticsEvent(const std::string& name, const Params& params) = 0;
    /// The UI's debug text field.
    virtual void ShowDebugText(const std::string& line) = 0;
    /// Saving failed (true) and progress is kept in memory, or saving works again (false).
    virtual void SaveTrouble(bool failing) = 0;

protected:
    virtual ~SaveDataAbove() = default;
};
