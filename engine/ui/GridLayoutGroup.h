#pragma once
#include <glm/vec2.hpp>

#include "engine/base/EnumNames.h"
#include "engine/ui/LayoutGroup.h"

namespace eng {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
RH_ENUM_NAMES(GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount")

/// Cells of one size, left to right and top to bottom.
class GridLayoutGroup : public LayoutGroup {
    RH_COMPONENT(GridLayoutGroup)
public:
    glm::vec2 cellSize{100, 100};  ///< each child's size (canvas units)
    glm::vec2 spacing{0, 0};       ///< the gaps between columns and between rows (canvas units)
    /// How many columns or rows: as many as fit, a fixed column count or a fixed row count
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;  ///< the column or row count of a fixed constraint

    void Describe(Fields& f) override;
    void Arrange(const Rect& rect) override;
    glm::vec2 PreferredSize() override;

private:
    int Columns(float width, int count) const;
    float lastWidth_ = 0;
};

}  // namespace eng
