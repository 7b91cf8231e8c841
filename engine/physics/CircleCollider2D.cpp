/*
 * Stores a radius and builds one circle centred on the offset; setting a different radius marks
 * the shape for rebuilding, while the same value costs nothing.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/content/Fields.h"

namespace eng {

void CircleCollider2D::Describe(Fields& f) {
    Collider2D::Describe(f);
    f("radius", radius);
}

void CircleCollider2D::SetRadius(float r) {
    if (r == radius) return;
    radius = r;
    MarkShapesDirty();
}

void CircleCollider2D::BuildPart(int, std::vector<ShapeDesc>& out) const {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Circle;
    s.center = offset;
    s.radius = radius;
    out.push_back(std::move(s));
}

}  // namespace eng
