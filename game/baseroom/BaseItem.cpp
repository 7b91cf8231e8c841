/*
 * Starts and stops the animation and effect that go with a newly made object; with no createEffect
 * set, CreateEffect plays neither, while Clear still stops the animation.
 */
#include "game/baseroom/BaseItem.h"

#include "engine/anim/Animation.h"
#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void BaseItem::Describe(eng::Fields& f) {
    BaseObject::Describe(f);
    f("createEffect", createEffect);
}

void BaseItem::Clear() {
    if (auto* t = itemTransform.get())
        if (auto* anim = t->Owner()->GetComponent<eng::Animation>()) anim->Stop();
    if (auto* e = createEffect.get()) e->SetActive(false);
}

void BaseItem::CreateEffect() {
    if (!createEffect) return;
    if (auto* t = itemTransform.get())
        if (auto* anim = t->Owner()->GetComponent<eng::Animation>()) anim->Play();
    createEffect->SetActive(true);
}
