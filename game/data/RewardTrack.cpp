/*
 * Runs a meter that fills step by step and, when full, offers the next reward of the table. Step
 * drives it: NextIndex picks the row, the meter grows by one, and on the last step the item gets
 * its "new" mark and goes on the offered lists through AddMaxStep. Those lists make the following
 * Step move on to another row. Ownership is read from the Inventory passed in; here only its marks
 * are changed.
 */
#include "game/data/RewardTrack.h"

#include <algorithm>
#include <limits>

#include "game/data/Inventory.h"
#include "game/data/SavedRange.h"
#include "game/data/TableManager.h"
#include "game/data/TableRecords.h"

using idlist::AddUnique;
using idlist::Contains;
using idlist::RemoveFirst;

// The first row in table order that is neither owned nor offered wins, and 0 means none is left. A
// row of another item type is never done, so it is returned each time it is reached and the rows
// after it do not get their turn.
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

// Characters and punches go on two lists, one for the full meter and one for the offer. BaseSub
// has only the offer list, so StepsFull is false for it.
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

// Takes a character or punch off both lists, so NextIndex can pick it again if it is not owned.
// BaseSub offers stay until ClearUnLockRewards.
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

// The offer lists are kept, so rewards already offered are still passed over after a reset.
void RewardTrack::Reset() {
    data.index = 1;
    data.currentStep = 0;
    data.chMaxStepList.clear();
    data.punchMaxStepList.clear();
}

RewardMeterAdvance RewardTrack::Step(const TableManager* tables, int length, Inventory& inventory) {
    RewardMeterAdvance meter;
    if (!tables || length <= 0) return meter;
    // When no row is left, the offers are cleared and NextIndex is asked again, so rewards offered
    // but not owned come round once more.
    if (NextIndex(tables->RewardInfoList(), inventory) == 0) ClearUnLockRewards();
    const TableRewardInfo* row = tables->GetRewardInfo(NextIndex(tables->RewardInfoList(), inventory));
    if (!row) return meter;
    meter.rewardIndex = row->index;
    // Holds the stored step to 0..length - 1 before adding one. With length 5, a stored 0 gives 1
    // and 4 gives 5, which is full; a stored 7 also gives 5, so a meter that has become shorter
    // fills on the next step.
    meter.step = std::min(std::max(data.currentStep, 0), length - 1) + 1;
    if (meter.step < length) {
        data.currentStep = meter.step;
        return meter;
    }
    meter.reached = true;
    inventory.AddNoti(row->itemType, row->id);
    AddMaxStep(row->itemType, row->id);
    // The meter restarts at 0 in the record, while the returned step stays at length so the caller
    // still sees it full.
    data.currentStep = 0;
    return meter;
}

void RewardTrack::KeepInRange(int length, int fallbackMax) {
    // A step past the meter would overflow as it grows and never fill the meter again.
    savedrange::Clamp(data.currentStep, 0, length > 0 ? length : fallbackMax, "reward meter step");
    savedrange::Clamp(data.index, 0, std::numeric_limits<int>::max(), "reward index");
}
