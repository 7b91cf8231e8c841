#pragma once
#include <vector>

#include "game/base/Enums.h"
#include "game/data/UserRecords.h"

class Inventory;
struct TableRewardInfo;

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

    UserRewardStepData data;
};
