/*
 * Answers whether an object can be used or touched, and how opaque it is, by walking from it up
 * through its parents. The object's own group counts too, disabled groups are passed over, and a
 * null object gives true or an alpha of 1.
 */
#include "engine/ui/CanvasGroupUtil.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

bool GroupsAllowInteraction(const SceneObject* o) {
    for (; o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable) return false;
    return true;
}

bool GroupsBlockRaycasts(const SceneObject* o) {
    for (; o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->blocksRaycasts) return false;
    return true;
}

float GroupAlpha(const SceneObject* o) {
    float a = 1;
    for (; o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) a *= g->alpha;
    return a;
}

}  // namespace eng
