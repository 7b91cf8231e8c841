/*
 * Finds the group an object is drawn with by climbing its parents.
 */
#include "engine/render/SortingGroup.h"

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"

namespace eng {

void SortingGroup::Describe(Fields& f) {
    f("sortingOrder", sortingOrder);
}

const SortingGroup* SortingGroup::Of(const SceneObject* o) {
    // A null object gives null; a disabled group is passed over for one higher up.
    for (; o; o = o->Parent())
        if (const auto* g = o->GetComponent<SortingGroup>(); g && g->Enabled()) return g;
    return nullptr;
}

}  // namespace eng
