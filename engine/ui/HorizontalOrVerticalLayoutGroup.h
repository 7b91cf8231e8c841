#pragma once
#include "engine/ui/LayoutGroup.h"

namespace eng {

/// Children in a row or a column, spaced, aligned and optionally sized by the group.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;                    ///< the gap between neighbouring children (canvas units)
    bool childControlWidth = false;       ///< the group sets its children's widths (from their layout sizes)
    bool childControlHeight = false;      ///< the group sets its children's heights (from their layout sizes)
    bool childForceExpandWidth = false;   ///< the children share out the spare width
    bool childForceExpandHeight = false;  ///< the children share out the spare height

    void Describe(Fields& f) override;
    void Arrange(const Rect& rect) override;
    glm::vec2 PreferredSize() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
    Rect lastRect_;
};

}  // namespace eng
