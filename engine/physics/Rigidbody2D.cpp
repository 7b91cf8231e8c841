/*
 * Keeps a component's content fields and its Box2D body in step. The fields hold the settings
 * while there is no body; CreateBody copies them into a new one, and the setters store a value
 * first and then pass it on if a body exists. DestroyBody copies the velocities back, so disabling
 * and enabling again carries the motion over. The transform version, previous pose and written
 * angle recorded here are shared with SyncBodyIn and WriteBack, which use them to tell a transform
 * moved by code from one the body moved itself.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/physics/detail/WorldLimits.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Box2D stops the game on a non-finite pose; such a request is refused instead.
bool Refuse(const Component* c, const char* what, bool ok) {
    // Gives true when the caller must stop, so callers pass the test for a good value and return
    // on true.
    if (!ok) Log::Warning("{}: Rigidbody2D: {} is not a finite number; ignored", c->Owner()->Name(), what);
    return !ok;
}
}  // namespace

void JointMotor2D::Describe(Fields& f) {
    f("motorSpeed", motorSpeed);
    f("maxMotorTorque", maxMotorTorque);
}

void JointAngleLimits2D::Describe(Fields& f) {
    f("min", min);
    f("max", max);
}

// The Box2D body holds a raw pointer to this component, so it must not outlive it, even where
// OnDisable did not run first.
Rigidbody2D::~Rigidbody2D() {
    if (body_) DestroyBody();
}

void Rigidbody2D::Describe(Fields& f) {
    f("bodyType", bodyType);
    f("simulated", simulated);
    f("mass", mass);
    f("useAutoMass", useAutoMass);
    f("gravityScale", gravityScale);
    f("drag", drag);
    f("angularDrag", angularDrag);
    f("freezeRotation", freezeRotation);
    f("bullet", bullet);
    f("useFullKinematicContacts", useFullKinematicContacts);
    f("velocity", velocity);
    f("angularVelocity", angularVelocity);
}

void Rigidbody2D::OnEnable() {
    CreateBody();
}

void Rigidbody2D::OnDisable() {
    DestroyBody();
}

void Rigidbody2D::CreateBody() {
    auto* pw = PhysicsWorld::Current();
    // Without a current world the component stays bodiless and works from its fields; a second
    // call while a body exists changes nothing.
    if (!pw || body_) return;
    world_ = &pw->Impl();
    const Transform* t = GetTransform();
    const glm::vec3 p = t->Position();
    // The angle about z is read from where the rotation sends the x axis: a quarter turn gives (0,
    // 1, 0), and atan2(1, 0) is 90 degrees.
    const glm::vec3 x = t->Rotation() * glm::vec3(1, 0, 0);
    b2BodyDef def;
    def.type = ToB2(bodyType);
    def.position = detail::IntoWorld(b2Vec2(p.x, p.y));
    if (!detail::WithinWorld(b2Vec2(p.x, p.y))) detail::LogOutsideWorld("the position", Owner()->Name());
    def.angle = std::isfinite(std::atan2(x.y, x.x)) ? std::atan2(x.y, x.x) : 0.0f;
    def.linearVelocity.Set(velocity.x, velocity.y);
    def.angularVelocity = glm::radians(angularVelocity);
    def.linearDamping = drag;
    def.angularDamping = angularDrag;
    def.gravityScale = gravityScale;
    def.fixedRotation = freezeRotation;
    def.bullet = bullet;
    def.enabled = simulated;
    // Lets world code get from a b2Body back to this component, as OwnVelocityAt does.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->world.CreateBody(&def);
    // With this version recorded, SyncBodyIn leaves the body alone until something moves the
    // transform again.
    syncedVersion_ = t->Version();
    prevPos_ = glm::vec2(p.x, p.y);
    prevAngle_ = def.angle;
    writtenAngle_ = def.angle;
    fresh_ = true;
    world_->AddBody(this);
    ApplyMass();
}

void Rigidbody2D::DestroyBody() {
    // Also reached when no body was ever made, for instance when OnDisable runs without a world.
    if (!body_ || !world_) {
        body_ = nullptr;
        return;
    }
    // Keep what the body knows for the next time it is made.
    velocity = ToGlm(body_->GetLinearVelocity());
    angularVelocity = glm::degrees(body_->GetAngularVelocity());
    // Box2D frees the fixtures with the body, so each collider drops its pointers to them first
    // and is flagged to attach again.
    for (auto* c : colliders_) {
        c->parts_.clear();  // they go with the body
        c->attached_ = nullptr;
        c->attachDirty_ = true;
        if (c->registered_) world_->MarkDirty(c);
    }
    colliders_.clear();
    // Box2D ends touching contacts inside this call, so EndContact runs before it returns.
    world_->world.DestroyBody(body_);  // its joints say goodbye and wait to be made again
    body_ = nullptr;
    world_->RemoveBody(this);
}

// Box2D first works out mass, centre and inertia from the fixtures' densities. With useAutoMass
// that result stands; otherwise it is scaled to the mass field, with the centre kept where it was.
void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    if (useAutoMass) return;
    b2MassData md;
    body_->GetMassData(&md);
    // A zero or negative mass becomes 0.0001, because Box2D would turn it into 1.
    const float m = std::max(1e-4f, mass);
    bool hasArea = false;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
        if (f->GetDensity() > 0 && f->GetShape()->GetType() != b2Shape::e_chain &&
            f->GetShape()->GetType() != b2Shape::e_edge)
            hasArea = true;
    // Inertia grows in proportion to mass: fixtures giving mass 4 and inertia 2 about a centred
    // origin, with mass set to 1, scale by 0.25 to an inertia of 0.5.
    if (hasArea && md.mass > 0) {
        const float s = m / md.mass;
        // Box2D asserts a positive inertia about the centre; rounding must not take it to zero.
        const float atCentre = m * b2Dot(md.center, md.center);
        md.I = std::max(md.I * s, atCentre * 1.0001f + 1e-6f);
    } else {
        // Chains and edges have no area, so there is no inertia to scale. With zero, Box2D lets no
        // torque or contact turn the body.
        md.I = 0;
    }
    md.mass = m;
    body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType) return;
    bodyType = type;
    if (body_) {
        body_->SetType(ToB2(type));
        body_->SetAwake(true);
        // SetType makes Box2D recompute the mass from densities, so the chosen mass has to be
        // applied again after it.
        ApplyMass();
    }
    // Runs over a copy, so a collider may join or leave colliders_ during its callback.
    for (auto* c : std::vector<Collider2D*>(colliders_)) c->OnBodyTypeChanged();
}

// False makes a static body dynamic too, not just a kinematic one.
void Rigidbody2D::SetKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool on) {
    if (on == simulated) return;
    simulated = on;
    if (!body_) return;
    if (on) {
        // Come back where the transform is now.
        const Transform* t = GetTransform();
        const glm::vec3 p = t->Position();
        const glm::vec3 x = t->Rotation() * glm::vec3(1, 0, 0);
        body_->SetTransform(detail::IntoWorld(b2Vec2(p.x, p.y)),
                            std::isfinite(std::atan2(x.y, x.x)) ? std::atan2(x.y, x.x) : 0.0f);
        // The jump to the transform is already done, so it is recorded as seen; the next
        // SyncBodyIn must not take it for a new motion.
        syncedVersion_ = t->Version();
        prevPos_ = glm::vec2(p.x, p.y);
        prevAngle_ = body_->GetAngle();
        writtenAngle_ = prevAngle_;
    }
    // Enabled only after the pose is set, since Box2D enters the fixtures into its collision
    // search here and would otherwise find contacts at the old place.
    body_->SetEnabled(on);
    if (on) body_->SetAwake(true);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // A sleeping body is not pulled by gravity, so without waking it the new scale would have
        // no effect.
        body_->SetAwake(true);
    }
}

float Rigidbody2D::Mass() const {
    // Box2D reports zero mass for static and kinematic bodies, so those answer with the field
    // instead.
    if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
    return mass;
}

void Rigidbody2D::SetMass(float m) {
    mass = m;
    // Under useAutoMass the value is only remembered, and takes effect once that is turned off.
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    useAutoMass = on;
    ApplyMass();
}

void Rigidbody2D::SetDrag(float d) {
    drag = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag = d;
    if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation = on;
    if (body_) body_->SetFixedRotation(on);
}

void Rigidbody2D::SetBullet(bool on) {
    bullet = on;
    if (body_) body_->SetBullet(on);
}

glm::vec2 Rigidbody2D::Velocity() const {
    if (!body_) return velocity;
    // While the body is driven it carries the speed needed to reach its transform: 0.5 units in a
    // 0.02 s step is 25 units per second. Callers get the velocity code gave it instead.
    return ToGlm(driven_ ? ToB2(userVelocity_) : body_->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(glm::vec2 v) {
    if (Refuse(this, "velocity", Finite(v))) return;
    velocity = v;
    if (body_) {
        if (body_->GetType() != b2_staticBody) body_->SetLinearVelocity(ToB2(v));
        // WriteBack restores userVelocity_ after a driven step, so a velocity set during that step
        // would be lost if it were not stored here as well.
        userVelocity_ = v;
    }
}

float Rigidbody2D::Speed() const {
    return glm::length(Velocity());
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? glm::degrees(body_->GetAngularVelocity()) : angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (Refuse(this, "angular velocity", std::isfinite(degreesPerSecond))) return;
    angularVelocity = degreesPerSecond;
    if (body_) {
        body_->SetAngularVelocity(glm::radians(degreesPerSecond));
        // Kept in radians like Box2D's own value; the field and the public calls use degrees.
        userAngular_ = glm::radians(degreesPerSecond);
    }
}

glm::vec2 Rigidbody2D::GetPointVelocity(glm::vec2 worldPoint) const {
    return body_ ? ToGlm(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : velocity;
}

glm::vec2 Rigidbody2D::Position() const {
    // The body's pose wins over the transform's, so after MovePosition this still gives the old
    // place until the world takes the move in.
    if (body_) return ToGlm(body_->GetPosition());
    const glm::vec3 p = GetTransform()->Position();
    return glm::vec2(p.x, p.y);
}

float Rigidbody2D::Rotation() const {
    // Box2D does not wrap its angle, so two full turns read 720 here, while the transform path
    // below stays within 180 either way.
    if (body_) return glm::degrees(body_->GetAngle());
    const glm::vec3 x = GetTransform()->Rotation() * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(x.y, x.x));
}

glm::vec2 Rigidbody2D::WorldCenterOfMass() const {
    return body_ ? ToGlm(body_->GetWorldCenter()) : Position();
}

void Rigidbody2D::MovePosition(glm::vec2 position) {
    // Through the transform, so the step sweeps a kinematic body to it.
    Transform* t = GetTransform();
    // Box2D knows only x and y, so the transform's depth is carried over.
    const glm::vec3 p = t->Position();
    t->SetPosition(glm::vec3(position, p.z));
}

void Rigidbody2D::MoveRotation(float degrees) {
    Transform* t = GetTransform();
    const float turn = glm::radians(degrees - Rotation());
    t->SetRotation(glm::angleAxis(turn, glm::vec3(0, 0, 1)) * t->Rotation());
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    // The body is checked before the value, so a bad force on a static or kinematic body is
    // dropped without a warning.
    if (!body_ || body_->GetType() != b2_dynamicBody || Refuse(this, "force", Finite(force))) return;
    // An impulse changes the velocity at once: 2 on a mass of 4 adds 0.5 units per second. A force
    // of 2 needs a full second of steps for the same change. Both wake the body.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(glm::vec2 force, glm::vec2 worldPosition, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody || Refuse(this, "force", Finite(force) && Finite(worldPosition)))
        return;
    // Away from the centre of mass the same push also changes the spin.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPosition), true);
    else
        body_->ApplyForce(ToB2(force), ToB2(worldPosition), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody || Refuse(this, "torque", std::isfinite(torque))) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D clears velocities and pending forces on falling asleep, so a body woken later starts
    // from rest.
    if (body_) body_->SetAwake(false);
}

}  // namespace eng
