#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

/// A chain of edges without seams between them. A loop is solid inside (it is
/// turned counter-clockwise if given the other way) and collides from outside;
/// an open chain is solid from both sides.
class ChainCollider2D final : public Collider2D {
    RH_COMPONENT(ChainCollider2D)
public:
    void Describe(Fields& f) override;
    const std::vector<glm::vec2>& Points() const { return points; }
    void SetPoints(std::vector<glm::vec2> p, bool isLoop);
    bool Loop() const { return loop; }
    void BuildPart(int part, std::vector<ShapeDesc>& out) const override;

private:
    std::vector<glm::vec2> points;
    bool loop = true;  ///< the last point joins the first, and the closed chain is solid inside
};

}  // namespace eng
