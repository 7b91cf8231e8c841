/*
 * Builds a capsule from simple shapes: a circle at each end and, if there is a gap between their
 * centres, a rectangle joining them. Changing the size or direction marks the shapes for
 * rebuilding.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <array>

#include "engine/content/Fields.h"

namespace eng {

void CapsuleCollider2D::Describe(Fields& f) {
    Collider2D::Describe(f);
    f("size", size);
    f("direction", direction);
}

void CapsuleCollider2D::SetSize(glm::vec2 s) {
    if (s == size) return;
    size = s;
    MarkShapesDirty();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
    if (d == direction) return;
    direction = d;
    MarkShapesDirty();
}

void CapsuleCollider2D::BuildPart(int, std::vector<ShapeDesc>& out) const {
    const bool vertical = direction == CapsuleDirection2D::Vertical;
    const float along = vertical ? size.y : size.x;
    const float across = vertical ? size.x : size.y;
    const float r = across * 0.5f;
    // The default 0.5 by 1 upright capsule has r = 0.25 and half = 0.25, so it reaches 0.5 from
    // the centre. If it is wider than long, half stops at 0 and both circles share a centre.
    const float half = std::max(0.0f, along * 0.5f - r);  // from the centre to each end's circle centre
    const glm::vec2 axis = vertical ? glm::vec2(0, 1) : glm::vec2(1, 0);
    const glm::vec2 side = vertical ? glm::vec2(1, 0) : glm::vec2(0, 1);
    for (float sgn : {-1.0f, 1.0f}) {
        ShapeDesc c;
        c.kind = ShapeDesc::Kind::Circle;
        c.center = offset + axis * (sgn * half);
        c.radius = r;
        out.push_back(std::move(c));
    }
    // Without this test a round capsule would add a rectangle of no area.
    if (half > 0.001f) {
        ShapeDesc b;
        b.kind = ShapeDesc::Kind::Polygon;
        b.points = {offset - axis * half - side * r, offset - axis * half + side * r, offset + axis * half + side * r,
                    offset + axis * half - side * r};
        out.push_back(std::move(b));
    }
}

}  // namespace eng
