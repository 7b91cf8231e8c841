/*
 * Binds the character cell's two images and turns a character table row into the record the shared
 * cell logic draws and sells.
 */
#include "game/ui/Item_Character.h"

#include "engine/content/Fields.h"
#include "engine/ui/Image.h"

void Item_Character::Describe(eng::Fields& f) {
    f("image_Ch", picture);
    f("image_ChBg", silhouette);
    DescribeCell(f);
}

void Item_Character::SetInfo(const TableChInfo& info) {
    chInfo = info;
    Draw();
}

InventoryRecord Item_Character::Record() const {
    return {chInfo.id, chInfo.image, chInfo.getType, chInfo.priceType, chInfo.price};
}
