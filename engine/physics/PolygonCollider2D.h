#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

/// A simple polygon, convex or not (a concave outline is cut into convex pieces).
class PolygonCollider2D final : public Collider2D {
    RH_COMPONENT(PolygonCollider2D)
public:
    void Describe(Fields& f) override;
    const std::vector<glm::vec2>& Points() const { return points; }
    void SetPoints(std::vector<glm::vec2> p);
    void BuildPart(int part, std::vector<ShapeDesc>& out) const override;

private:
    std::vector<glm::vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace eng
