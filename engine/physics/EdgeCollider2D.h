#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

/// An open line through the points, solid from both sides.
class EdgeCollider2D final : public Collider2D {
    RH_COMPONENT(EdgeCollider2D)
public:
    void Describe(Fields& f) override;
    const std::vector<glm::vec2>& Points() const { return points; }
    void SetPoints(std::vector<glm::vec2> p);
    void BuildPart(int part, std::vector<ShapeDesc>& out) const override;

private:
    std::vector<glm::vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace eng
