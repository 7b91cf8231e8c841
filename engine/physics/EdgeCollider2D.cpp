/*
 * Builds an open line as one edge shape for each pair of neighbouring points, shifted by the
 * offset.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/content/Fields.h"

namespace eng {

void EdgeCollider2D::Describe(Fields& f) {
    Collider2D::Describe(f);
    f("points", points);
}

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> p) {
    points = std::move(p);
    MarkShapesDirty();
}

void EdgeCollider2D::BuildPart(int, std::vector<ShapeDesc>& out) const {
    // Starts at the second point, so four points give three edges and fewer than two give none.
    for (size_t i = 1; i < points.size(); ++i) {
        ShapeDesc s;
        s.kind = ShapeDesc::Kind::Edge;
        s.points = {points[i - 1] + offset, points[i] + offset};
        out.push_back(std::move(s));
    }
}

}  // namespace eng
