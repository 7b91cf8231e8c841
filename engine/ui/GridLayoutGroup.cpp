/*
 * Arranges children in a grid of equal cells, filled row by row. Columns turns the constraint into
 * a column count for both PreferredSize and Arrange. Arrange remembers the width it was given and
 * PreferredSize measures with it, so the preferred height follows the last arranged width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Fields.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void GridLayoutGroup::Describe(Fields& f) {
    LayoutGroup::Describe(f);
    f("cellSize", cellSize);
    f("spacing", spacing);
    f("constraint", constraint);
    f("constraintCount", constraintCount);
}

int GridLayoutGroup::Columns(float width, int count) const {
    const int n = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return n;
        case GridConstraint::FixedRowCount:
            // Rounded up so the rows stay within the fixed count: 7 children in 3 rows need (7 +
            // 2) / 3 = 3 columns.
            return std::max(1, (count + n - 1) / n);
        case GridConstraint::Flexible:
        default:
            // A row has one gap fewer than it has cells, so one extra spacing is added before
            // dividing: width 320 with cells of 100 and gaps of 10, unpadded, gives 330 / 110 = 3
            // columns.
            return std::max(1, static_cast<int>(
                                   std::floor((width - padding.x - padding.y + spacing.x) / (cellSize.x + spacing.x))));
    }
}

glm::vec2 GridLayoutGroup::PreferredSize() {
    const int count = static_cast<int>(LaidOutChildren().size());
    // Until the first Arrange there is no width to wrap at, so a huge one stands in for it. An
    // empty grid still counts one column, but no rows.
    const int cols = std::min(std::max(1, count), Columns(lastWidth_ > 0 ? lastWidth_ : 1e6f, count));
    const int rows = count > 0 ? (count + cols - 1) / cols : 0;
    return {padding.x + padding.y + static_cast<float>(cols) * cellSize.x +
                static_cast<float>(std::max(0, cols - 1)) * spacing.x,
            padding.z + padding.w + static_cast<float>(rows) * cellSize.y +
                static_cast<float>(std::max(0, rows - 1)) * spacing.y};
}

void GridLayoutGroup::Arrange(const Rect& rect) {
    lastWidth_ = rect.width;
    const auto kids = LaidOutChildren();
    if (kids.empty()) return;
    const int count = static_cast<int>(kids.size());
    // Capped at the child count, so a short single row is aligned by the width it really takes.
    const int cols = std::min(count, Columns(rect.width, count));
    const int rows = (count + cols - 1) / cols;
    const glm::vec2 block(static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x,
                          static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    const glm::vec2 avail(rect.width - padding.x - padding.y, rect.height - padding.z - padding.w);
    // The spare space is negative when the cells do not fit, and the block then runs past the
    // padded area.
    const glm::vec2 start(padding.x + (avail.x - block.x) * AlignShare(childAlignment, false),
                          padding.z + (avail.y - block.y) * AlignShare(childAlignment, true));
    for (int i = 0; i < count; ++i) {
        const int c = i % cols, r = i / cols;
        Place(kids[static_cast<size_t>(i)],
              start + glm::vec2(static_cast<float>(c) * (cellSize.x + spacing.x),
                                static_cast<float>(r) * (cellSize.y + spacing.y)),
              cellSize);
    }
}

}  // namespace eng
