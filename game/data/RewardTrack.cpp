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
                done = owned.IsHaveCh(row.id) || Contains(data.chUnLockRewardList, row.id);
                break;
            case ItemType::Punch:
                done = owned.IsHavePunch(row.id) || Contains(data.punchUnLockRewardList, row.id);
                break;
            case ItemType::BaseSub:
                done = owned.HasSubBaseItem(row.id) || Contains(data.baseSubItemRewardList, row.id);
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

bool RewardTrack::IsMaxStepCh(int id) const {
    return Contains(data.chMaxStepList, id);
}
bool RewardTrack::IsMaxStepPunch(int id) const {
    return Contains(data.punchMaxStepList, id);
}
bool RewardTrack::IsUnLockRewardCh(int id) const {
    return Contains(data.chUnLockRewardList, id);
}
bool RewardTrack::IsUnLockRewardPunch(int id) const {
    return Contains(data.punchUnLockRewardList, id);
}
bool RewardTrack::IsRewardBaseSubItem(int id) const {
    return Contains(data.baseSubItemRewardList, id);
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
