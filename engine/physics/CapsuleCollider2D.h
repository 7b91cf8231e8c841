#pragma once
#include "engine/base/EnumNames.h"
#include "engine/physics/Collider2D.h"

namespace eng {

enum class CapsuleDirection2D { Vertical, Horizontal };
RH_ENUM_NAMES(CapsuleDirection2D, "Vertical", "Horizontal")

/// A box with round ends: size is the whole extent, the ends are along the direction.
class CapsuleCollider2D final : public Collider2D {
    RH_COMPONENT(CapsuleCollider2D)
public:
    void Describe(Fields& f) override;
    glm::vec2 Size() const { return size; }
    void SetSize(glm::vec2 s);
    CapsuleDirection2D Direction() const { return direction; }
    void SetDirection(CapsuleDirection2D d);
    void BuildPart(int part, std::vector<ShapeDesc>& out) const override;

private:
    glm::vec2 size{0.5f, 1.0f};  ///< the capsule's whole width and height (local units)
    /// The axis its round ends lie along: vertical or horizontal
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
};

}  // namespace eng
