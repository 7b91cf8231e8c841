#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/platform/Rect.h"
#include "engine/render/Font.h"
#include "engine/scene/Component.h"

namespace eng {

class RectTransform;

/// Places the active children of its object; their anchors, positions and
/// (where the group controls them) sizes are the group's.
class LayoutGroup : public Component {
public:
    glm::vec4 padding{0, 0, 0, 0};  ///< left, right, top, bottom
    /// Where the children sit in the group's rectangle when they do not fill it
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Describe(Fields& f) override;
    virtual void Arrange(const Rect& rect) = 0;
    /// The size the children need, padding included.
    virtual glm::vec2 PreferredSize() = 0;

protected:
    /// Where free space goes along an axis for the alignment: 0 start, 0.5 middle, 1 end.
    static float AlignShare(TextAnchor a, bool vertical);
    std::vector<RectTransform*> LaidOutChildren() const;
    static glm::vec2 ChildSize(RectTransform* rt, const Rect& parent);
    static void Place(RectTransform* rt, glm::vec2 topLeftInset, glm::vec2 size);
};

}  // namespace eng
