#include "game/ui/Item_Character.h"

#include "engine/content/Fields.h"

void Item_Character::Describe(eng::Fields& f) {
    DescribeCell(f, "image_Ch", "image_ChBg");
}

void Item_Character::SetInfo(const TableChInfo& info) {
    chInfo = info;
    Draw();
}

InventoryRecord Item_Character::Record() const {
    return {chInfo.id, chInfo.image, chInfo.getType, chInfo.priceType, chInfo.price};
}
