#pragma once
#include <glm/vec2.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class b2Joint;
class b2Body;
struct b2JointDef;

namespace eng {

struct PhysicsWorldImpl;

/// Base of the joints. A joint ties the body on its object to the connected
/// body (or to the world when there is none). Disabling the component takes
/// the joint apart; enabling it joins the bodies again with the same settings.
class Joint2D : public Component {
public:
    ~Joint2D() override;
    void Describe(Fields& f) override;

    Rigidbody2D* ConnectedBody() const;
    void SetConnectedBody(Rigidbody2D* body);
    Rigidbody2D* AttachedRigidbody() const;
    /// Whether the bodies are joined now.
    bool IsJoined() const { return joint_ != nullptr; }
    glm::vec2 Anchor() const { return anchor; }
    void SetAnchor(glm::vec2 a);
    glm::vec2 ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(glm::vec2 a);

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Builds the joint between the two bodies (b is own body, a the connected
    /// or the world's); anchors are given in world space.
    virtual b2Joint* Create(PhysicsWorldImpl& w, b2Body* a, b2Body* b, glm::vec2 worldAnchor,
                            glm::vec2 connectedWorldAnchor) = 0;
    /// Settings changed: rebuild the joint before the next step.
    void MarkDirty();
    b2Joint* joint_ = nullptr;

    Ref<Rigidbody2D> connectedBody;   ///< the body it joins this one to; none: a fixed point in the world
    glm::vec2 anchor{0.0f};           ///< in the object's local space
    glm::vec2 connectedAnchor{0.0f};  ///< in the connected object's local space (world space without one)
    /// The connected anchor is worked out once, from where the anchor is at the start
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;  ///< the two joined bodies still collide with each other

private:
    friend struct PhysicsWorldImpl;
    PhysicsWorldImpl* world_ = nullptr;
    Rigidbody2D* ownBody_ = nullptr;
    Rigidbody2D* otherBody_ = nullptr;
    bool pending_ = false;
    bool configured_ = false;  ///< the connected anchor was worked out once
    bool warned_ = false;
    bool hadConnected_ = false;  ///< joined to a body that may since have gone
};

}  // namespace eng
