/*
 * Empties its stage list once at the start and hides itself on closing; it adds no items of its
 * own.
 */
#include "game/ui/UIStagePopup.h"

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ui/Item_Stage.h"
#include "game/ui/UIShow.h"

void UIStagePopup::Describe(eng::Fields& f) {
    f("tr_content", tr_content);
    f("item_Stage", item_Stage);
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
}

void UIStagePopup::Start() {
    // Without a content reference this passes null, which DestroyChildren ignores.
    UIShow::DestroyChildren(tr_content ? tr_content->Owner() : nullptr);
    item_Stages.clear();
}

void UIStagePopup::Close_OnClick() {
    Owner()->SetActive(false);
}
