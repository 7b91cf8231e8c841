/*
 * Registers the body, collider and joint component types with ComponentRegistry, so call it before
 * loading content that uses them. Joint2D is abstract, since its Create is pure virtual, so the
 * concrete hinge and fixed joints are registered instead. Register is a template, which is why
 * each component's header is included.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody2D>();
    ComponentRegistry::Register<CircleCollider2D>();
    ComponentRegistry::Register<BoxCollider2D>();
    ComponentRegistry::Register<PolygonCollider2D>();
    ComponentRegistry::Register<CapsuleCollider2D>();
    ComponentRegistry::Register<EdgeCollider2D>();
    ComponentRegistry::Register<ChainCollider2D>();
    ComponentRegistry::Register<HingeJoint2D>();
    ComponentRegistry::Register<FixedJoint2D>();
}

}  // namespace eng
