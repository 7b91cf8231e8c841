#include "game/data/RewardTrack.h"

#include "game/data/Inventory.h"
#include "game/data/TableRecords.h"

using idlist::AddUnique;
using idlist::Contains;
using idlist::RemoveFirst;

int RewardTrack::NextIndex(const std::vector<TableRewardInfo>& rows, const Inventory& owned) const {
    for (const auto& row : rows) {
        bool done = false;
        switch (row.itemType) {
            case ItemType::Ch:
                done = owned.IsHaveCh(row.id) || Offered(row.itemType, row.id);
                break;
            case ItemType::Punch:
                done = owned.IsHavePunch(row.id) || Offered(row.itemType, row.id);
                break;
            case ItemType::BaseSub:
                done = owned.HasSubBaseItem(row.id) || Offered(row.itemType, row.id);
                break;
            default:
                break;
        }
        if (!done) return row.index;
    }
    return 0;
}

void RewardTrack::AddMaxStep(ItemType itemType, int id) {
    if (itemType == ItemType::Ch) {
        AddUnique(data.chMaxStepList, id);
        AddUnique(data.chUnLockRewardList, id);
    } else if (itemType == ItemType::Punch) {
        AddUnique(data.punchMaxStepList, id);
        AddUnique(data.punchUnLockRewardList, id);
    } else if (itemType == ItemType::BaseSub) {
        AddUnique(data.baseSubItemRewardList, id);
    }
}

void RewardTrack::RemoveMaxStep(ItemType itemType, int id) {
    if (itemType == ItemType::Ch) {
        RemoveFirst(data.chMaxStepList, id);
        RemoveFirst(data.chUnLockRewardList, id);
    } else if (itemType == ItemType::Punch) {
        RemoveFirst(data.punchMaxStepList, id);
        RemoveFirst(data.punchUnLockRewardList, id);
    }
}

bool RewardTrack::StepsFull(ItemType itemType, int id) const {
    if (itemType == ItemType::Ch) return Contains(data.chMaxStepList, id);
    if (itemType == ItemType::Punch) return Contains(data.punchMaxStepList, id);
    return false;
}

bool RewardTrack::Offered(ItemType itemType, int id) const {
    if (itemType == ItemType::Ch) return Contains(data.chUnLockRewardList, id);
    if (itemType == ItemType::Punch) return Contains(data.punchUnLockRewardList, id);
    if (itemType == ItemType::BaseSub) return Contains(data.baseSubItemRewardList, id);
    return false;
}

void RewardTrack::ClearUnLockRewards() {
    data.chUnLockRewardList.clear();
    data.punchUnLockRewardList.clear();
    data.baseSubItemRewardList.clear();
}

void RewardTrack::Reset() {
    data.index = 1;
    data.currentStep = 0;
    data.chMaxStepList.clear();
    data.punchMaxStepList.clear();
}
