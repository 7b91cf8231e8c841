#pragma once
#include "engine/ui/LayoutGroup.h"

namespace eng {

/// Children in a row or a column, spaced, aligned and optionally sized by the group.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;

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
