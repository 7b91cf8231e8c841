#pragma once
#include "engine/scene/Component.h"

namespace eng {

/// Draws the renderers under its object as one piece: the piece takes its
/// place among the others by the group's sorting order and by the group
/// object's depth, and its parts keep their own order inside it. A
/// character of many parts can then stand in front of a sofa and walk
/// behind it.
class SortingGroup : public Component {
    RH_COMPONENT(SortingGroup)
public:
    /// The whole group's draw order among other renderers; inside it, its renderers' own orders decide
    int sortingOrder = 0;

    void Describe(Fields& f) override;
    /// The nearest enabled group above or on the object, if any.
    static const SortingGroup* Of(const SceneObject* o);
};

}  // namespace eng
