/*
 * Stores a box's size and builds it as a single four-cornered polygon around the offset.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/content/Fields.h"

namespace eng {

void BoxCollider2D::Describe(Fields& f) {
    Collider2D::Describe(f);
    f("size", size);
}

void BoxCollider2D::SetSize(glm::vec2 s) {
    if (s == size) return;
    size = s;
    MarkShapesDirty();
}

void BoxCollider2D::BuildPart(int, std::vector<ShapeDesc>& out) const {
    const glm::vec2 h = size * 0.5f;
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Polygon;
    // Counter-clockwise from the bottom left: size (2, 1) without offset gives (-1, -0.5), (1,
    // -0.5), (1, 0.5), (-1, 0.5).
    s.points = {offset + glm::vec2(-h.x, -h.y), offset + glm::vec2(h.x, -h.y), offset + glm::vec2(h.x, h.y),
                offset + glm::vec2(-h.x, h.y)};
    out.push_back(std::move(s));
}

}  // namespace eng
