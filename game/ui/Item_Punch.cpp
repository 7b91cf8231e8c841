#include "game/ui/Item_Punch.h"

#include "engine/content/Fields.h"

void Item_Punch::Describe(eng::Fields& f) {
    DescribeCell(f, "image_Punch", "image_PunchBg");
}

void Item_Punch::SetInfo(const TablePunchInfo& info) {
    PunchInfo = info;
    Draw();
}

InventoryRecord Item_Punch::Record() const {
    return {PunchInfo.id, PunchInfo.image, PunchInfo.getType, PunchInfo.priceType, PunchInfo.price};
}
