#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/data/InsertionOrderedMap.h"
#include "game/data/UserRecords.h"

class TableManager;

/// Stars of every stage of every mode and what they unlock, the old single
/// track and the gold earned ("GameData"). Pure bookkeeping: the save-data
/// manager stores it.
class ModeProgress {
public:
    /// Stars per stage of each mode, both in the order first recorded.
    using StageRates = InsertionOrderedMap<int, int>;
    using ModeRates = InsertionOrderedMap<int, StageRates>;

    /// rate counts from 0 (one star); -1 is a skipped stage. A stage keeps its best.
    void Record(int mode, int stageNo, int rate);
    int StageRate(int mode, int stageNo) const;
    int AllRate(int mode) const;
    /// Highest stage recorded in the mode (skipped ones count); 0 if none.
    int LastClearStageNo(int mode) const;
    bool HasStage(int mode, int stageNo) const;
    /// stageNo is recorded in the mode and is its group's last stage.
    bool ClearsGroup(const TableManager* tables, int mode, int group, int stageNo) const;

    /// The single track's stage counters rise to stage (never fall).
    void RaiseTrack(int stage);
    /// Gold moves by delta, held within the range of a saved integer.
    void AddGold(long long delta);
    /// The old single track becomes three stars a stage of mode 1, up to the stages mode 1 has.
    void MigrateTrack(const TableManager* tables);
    /// Clamps loaded counters and leaves out stars of stages the table does not have, logging each.
    void KeepInRange(const TableManager* tables);

    /// The mode's stored text, "stage:stars&" per stage; empty when it has none.
    std::string Encode(int mode) const;
    /// Adds the pairs of a stored text; false when a piece was not a pair (logged and skipped).
    bool Decode(int mode, std::string_view storeKey, std::string_view text);

    /// 0 not yet, 1 unlock offered now, 2 past the offer, 3 free.
    static int UnlockState(int lastClear, int unlockStage, int freeStage);
    /// The next mode's unlock state after the mode's last cleared stage, by the per-mode
    /// unlock lists (entry k for mode k + 1); 0 with a log line when a list has no entry.
    int NextModeUnLock(int mode, const std::vector<int>& unlock, const std::vector<int>& free) const;

    ModeRates rates;
    UserData game;
};
