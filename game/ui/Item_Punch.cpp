/*
 * Copies a punch table row into an inventory cell, where SetInfo stores the row before drawing and
 * Record reads only that stored copy.
 */
#include "game/ui/Item_Punch.h"

#include "engine/content/Fields.h"
#include "engine/ui/Image.h"

void Item_Punch::Describe(eng::Fields& f) {
    f("image_Punch", picture);
    f("image_PunchBg", silhouette);
    DescribeCell(f);
}

void Item_Punch::SetInfo(const TablePunchInfo& info) {
    PunchInfo = info;
    Draw();
}

InventoryRecord Item_Punch::Record() const {
    return {PunchInfo.id, PunchInfo.image, PunchInfo.getType, PunchInfo.priceType, PunchInfo.price};
}
