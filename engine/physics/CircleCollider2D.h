#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D final : public Collider2D {
    RH_COMPONENT(CircleCollider2D)
public:
    void Describe(Fields& f) override;
    float Radius() const { return radius; }
    /// Takes effect on the next step.
    void SetRadius(float r);
    void BuildPart(int part, std::vector<ShapeDesc>& out) const override;

private:
    float radius = 0.5f;  ///< units, before the object's scale
};

}  // namespace eng
