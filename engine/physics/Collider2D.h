#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;

namespace eng {

struct PhysicsWorldImpl;

/// One convex or linear piece of a collider, in the collider object's local
/// space (offset applied). The physics layer scales, places and checks it.
struct ShapeDesc {
    enum class Kind { Circle, Polygon, Edge, Loop, Chain };
    Kind kind = Kind::Circle;
    glm::vec2 center{0.0f};         ///< circle
    float radius = 0;               ///< circle
    std::vector<glm::vec2> points;  ///< polygon (convex), edge (2 points), loop (closed, solid on the left)
    /// A chain is an open stretch of points; its outline goes on to these past either end.
    glm::vec2 before{0.0f}, after{0.0f};

    bool operator==(const ShapeDesc&) const = default;
};

/// Base of every 2D collider. It belongs to the nearest Rigidbody2D among its
/// object and parents, or, without one, to a static body of its own that
/// follows its transform. Contacts reach the components of its object and of
/// its body's object.
class Collider2D : public Component {
public:
    ~Collider2D() override;
    void Describe(Fields& f) override;

    glm::vec2 Offset() const { return offset; }
    void SetOffset(glm::vec2 o);
    bool IsTrigger() const { return isTrigger; }
    /// False: its collisions are reported (point, relative velocity) but push nothing apart.
    bool Pushes() const { return pushes; }
    void SetPushes(bool on);
    /// Takes effect on the next step: touching pairs end and begin again in the new kind.
    void SetTrigger(bool trigger);
    float Density() const { return density; }
    void SetDensity(float d);
    float Friction() const { return friction; }
    void SetFriction(float f);
    float Bounciness() const { return bounciness; }
    void SetBounciness(float b);

    /// The body it belongs to, or none (a static collider).
    Rigidbody2D* AttachedRigidbody() const;
    /// World bounds of its shapes (min, max); zero when it has none.
    std::pair<glm::vec2, glm::vec2> Bounds() const;
    bool OverlapPoint(glm::vec2 worldPoint) const;
    /// Whether its shapes touch the other collider's now.
    bool IsTouching(const Collider2D& other) const;
    /// How many physics shapes it has now (0 while disabled or degenerate).
    int ShapeCount() const;

    void OnEnable() override;
    void OnDisable() override;

    /// The pieces are built in parts so a large collider can rebuild one part.
    virtual int PartCount() const { return 1; }
    virtual void BuildPart(int part, std::vector<ShapeDesc>& out) const = 0;
    /// Called before shapes are rebuilt, to bring PartCount and the dirty parts up to date.
    virtual void PrepareShapes() {}
    /// The body it belongs to became dynamic, kinematic or static.
    virtual void OnBodyTypeChanged() {}
    /// Whether its open chains join up into closed outlines, which then enclose its solid.
    virtual bool ChainsEnclose() const { return false; }

protected:
    /// The body it belongs to as last attached (no flush).
    Rigidbody2D* CurrentBody() const { return attached_; }
    /// Rebuild every shape before the next step or query.
    void MarkShapesDirty();
    /// Rebuild these parts only.
    void MarkPartsDirty(const std::vector<int>& parts);

    glm::vec2 offset{0.0f};
    bool isTrigger = false;
    /// A blast's collider reports whom it strikes; its Explosion values do the throwing.
    /// Pushing as well, it shoved bodies out of its circle through walls in one step.
    bool pushes = true;
    float density = 1;
    float friction = 0.4f;
    float bounciness = 0;

private:
    friend struct PhysicsWorldImpl;
    friend class Rigidbody2D;

    PhysicsWorldImpl* world_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    b2Body* ownBody_ = nullptr;  ///< the static body of a collider without a Rigidbody2D
    std::vector<std::vector<b2Fixture*>> parts_;
    std::vector<SceneObject*> chain_;    ///< objects from this one up to the body's, to notice re-parenting
    float rel_[6] = {1, 0, 0, 1, 0, 0};  ///< collider space to body space when built
    unsigned long long relVersion_ = 0;
    int layer_ = 0;
    bool registered_ = false;
    bool attachDirty_ = true;
    bool fullDirty_ = true;
    bool inDirtyList_ = false;
    std::vector<int> dirtyParts_;
};

}  // namespace eng
