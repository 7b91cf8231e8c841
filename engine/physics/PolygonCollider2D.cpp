/*
 * Turns an outline of points into convex polygon shapes through PolygonTools::Decompose. Replacing
 * the points marks the shapes dirty rather than rebuilding them on the spot.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/content/Fields.h"
#include "engine/physics/PolygonTools.h"

namespace eng {

void PolygonCollider2D::Describe(Fields& f) {
    Collider2D::Describe(f);
    f("points", points);
}

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> p) {
    points = std::move(p);
    MarkShapesDirty();
}

void PolygonCollider2D::BuildPart(int, std::vector<ShapeDesc>& out) const {
    std::vector<glm::vec2> pts;
    pts.reserve(points.size());
    // The offset goes into a copy, so `points` stays as set. Fewer than three usable points yield
    // no shapes.
    for (auto p : points) pts.push_back(p + offset);
    for (auto& piece : PolygonTools::Decompose(pts)) {
        ShapeDesc s;
        s.kind = ShapeDesc::Kind::Polygon;
        s.points = std::move(piece);
        out.push_back(std::move(s));
    }
}

}  // namespace eng
