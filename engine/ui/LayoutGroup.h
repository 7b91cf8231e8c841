#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/platform/Rect.h"
#include "engine/render/Font.h"
#include "engine/scene/Component.h"

namespace eng {

class RectTransform;

/// A child's wishes in a layout group.
class LayoutElement : public Component {
    RH_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float preferredWidth = -1, preferredHeight = -1;  ///< -1: its own size
    void Describe(Fields& f) override;
};

/// Places the active children of its object; their anchors, positions and
/// (where the group controls them) sizes are the group's.
class LayoutGroup : public Component {
public:
    glm::vec4 padding{0, 0, 0, 0};  ///< left, right, top, bottom
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Describe(Fields& f) override;
    virtual void Arrange(const Rect& rect) = 0;
    /// The size the children need, padding included.
    virtual glm::vec2 PreferredSize() = 0;

protected:
    std::vector<RectTransform*> LaidOutChildren() const;
    static glm::vec2 ChildSize(RectTransform* rt, const Rect& parent);
    static void Place(RectTransform* rt, glm::vec2 topLeftInset, glm::vec2 size);
};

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

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    RH_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    RH_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
RH_ENUM_NAMES(GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount")

/// Cells of one size, left to right and top to bottom.
class GridLayoutGroup : public LayoutGroup {
    RH_COMPONENT(GridLayoutGroup)
public:
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Describe(Fields& f) override;
    void Arrange(const Rect& rect) override;
    glm::vec2 PreferredSize() override;

private:
    int Columns(float width, int count) const;
    float lastWidth_ = 0;
};

enum class FitMode { Unconstrained, PreferredSize };
RH_ENUM_NAMES(FitMode, "Unconstrained", "PreferredSize")

/// Sizes its object to what its layout group (or text) needs: the content
/// of a scrolled list grows with its items.
class ContentSizeFitter : public Component {
    RH_COMPONENT(ContentSizeFitter)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;
    void Describe(Fields& f) override;
    void Fit();
};

}  // namespace eng
