/*
 * Turns a list of points into separate edges when open, or into one closed loop shape.
 */
#include "engine/physics/ChainCollider2D.h"

#include <algorithm>

#include "engine/content/Fields.h"
#include "engine/physics/PolygonTools.h"

namespace eng {

void ChainCollider2D::Describe(Fields& f) {
    Collider2D::Describe(f);
    f("points", points);
    f("loop", loop);
}

void ChainCollider2D::SetPoints(std::vector<glm::vec2> p, bool isLoop) {
    points = std::move(p);
    loop = isLoop;
    MarkShapesDirty();
}

void ChainCollider2D::BuildPart(int, std::vector<ShapeDesc>& out) const {
    if (!loop) {
        // Three points give two edges; fewer than two give none.
        for (size_t i = 1; i < points.size(); ++i) {
            ShapeDesc s;
            s.kind = ShapeDesc::Kind::Edge;
            s.points = {points[i - 1] + offset, points[i] + offset};
            out.push_back(std::move(s));
        }
        return;
    }
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Loop;
    for (auto p : points) s.points.push_back(p + offset);
    // A clockwise (0,0), (0,1), (1,0) has area -0.5 and is reversed. The stored points keep the
    // order they were given in.
    if (PolygonTools::SignedArea(s.points) < 0) std::reverse(s.points.begin(), s.points.end());
    out.push_back(std::move(s));
}

}  // namespace eng
