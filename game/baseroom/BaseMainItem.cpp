/*
 * Removes the construction placeholder once the base class has really made the item, so a failed
 * build leaves it standing.
 */
#include "game/baseroom/BaseMainItem.h"

#include "engine/content/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

void BaseMainItem::Describe(eng::Fields& f) {
    BaseItem::Describe(f);
    f("construction", construction);
}

void BaseMainItem::GenerateItem() {
    BaseItem::GenerateItem();
    if (item && construction) Owner()->GetScene()->Destroy(construction.get());
}
