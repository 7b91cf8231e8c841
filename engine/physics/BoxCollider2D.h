/*
 * Declares a collider with one rectangular part centred on its offset; setting a different size
 * marks that shape for rebuilding.
 */
#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D final : public Collider2D {
    RH_COMPONENT(BoxCollider2D)
public:
    void Describe(Fields& f) override;
    glm::vec2 Size() const { return size; }
    void SetSize(glm::vec2 s);
    void BuildPart(int part, std::vector<ShapeDesc>& out) const override;

private:
    glm::vec2 size{1.0f, 1.0f};  ///< units, before the object's scale
};

}  // namespace eng
