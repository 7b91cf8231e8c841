#pragma once
#include <vector>

#include "game/base/Enums.h"
#include "game/data/UserRecords.h"

class Inventory;
class TableManager;
struct TableRewardInfo;

/// What one clear did to the reward meter, for the result screen to show.
struct RewardMeterAdvance {
    int rewardIndex = 0;   ///< the reward row the meter fills towards; 0: none left
    int step = 0;          ///< the step the meter shows now (the meter's length when reached)
    bool reached = false;  ///< the meter filled: the row's reward is offered
};

/// The clear-reward track: the step reached, the items whose step is full,
/// and the rewards offered but not yet taken.
class RewardTrack {
public:
    /// Index of the next row to offer; 0 when every row is owned or offered.
    int NextIndex(const std::vector<TableRewardInfo>& rows, const Inventory& owned) const;
    void AddMaxStep(ItemType itemType, int id);
    void RemoveMaxStep(ItemType itemType, int id);
    /// The item's steps are all taken (characters and punches).
    bool StepsFull(ItemType itemType, int id) const;
    /// The item has been offered as a reward and not yet taken.
    bool Offered(ItemType itemType, int id) const;
    void ClearUnLockRewards();
    void Reset();
    /// Moves the meter (of `length` steps) one step towards the next row; a filled
    /// meter offers the row's item (marked new) and starts again. Every row done
    /// starts a new pass first.
    RewardMeterAdvance Step(const TableManager* tables, int length, Inventory& inventory);
    /// Clamps the loaded step to the meter (or to `fallbackMax` when its length is not known), logging it.
    void KeepInRange(int length, int fallbackMax);

    UserRewardStepData data;
};
