/*
 * Placement arithmetic for a tree of objects, with the world values computed only when asked for.
 * The local setters store a value, take a new stamp and mark the transform and its subtree dirty.
 * LocalToWorld() later rebuilds the world matrix, rotation and scale together, parents first. The
 * world setters convert their argument into the parent's space and hand it to the local setters.
 * The tree itself is held by the owning SceneObject, so parent and child lookups go through
 * Owner() and cope with there being none.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"

namespace eng {
namespace {
// fmod keeps the sign of its input, so -450 gives -90, which becomes 270.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 359.9999f) r = 0;  // keep -0.00001 from reading as 360
    return r;
}
}  // namespace

glm::quat Transform::FromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // The rightmost factor acts first, so this product turns about Z, then X, then Y; ToEuler()
    // relies on the same order.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R = Ry * Rx * Rz.
    const float m12 = m[2][1];
    float x, y, z;
    if (std::abs(m12) < 0.99999f) {
        // In this product m12 is -sin(x), and the entries used for y and z each carry a factor
        // cos(x), which cancels inside atan2.
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or -90 degrees, cos(x) is zero and y and z turn about the same axis. The
        // whole turn is given to y: (90, 30, 10) reads back as (90, 20, 0), the same rotation.
        x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

namespace {
/// Every change of a placement takes the next stamp, so a newer change always reads higher.
unsigned long long g_lastStamp = 1;
}  // namespace

void Transform::MarkDirty() {
    // The stamp is taken even when the transform is already dirty; otherwise a second move before
    // the next matrix rebuild would not show in Version().
    stamp_ = ++g_lastStamp;
    MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
    // A dirty transform's whole subtree is dirty already: a world matrix is only made clean
    // after its parent's, so the walk stops there.
    if (dirty_) return;
    dirty_ = true;
    if (!Owner()) return;
    for (auto* child : Owner()->Children()) child->GetTransform()->MarkSubtreeDirty();
}

unsigned long long Transform::Version() const {
    unsigned long long v = stamp_;
    // A moved parent stamps only itself, so the newest stamp up the chain counts: own 3 under a
    // parent's 7 gives 7.
    for (const Transform* p = Parent(); p; p = p->Parent()) v = std::max(v, p->stamp_);
    return v;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(FromEuler(d));
}

Transform* Transform::Parent() const {
    auto* p = Owner() ? Owner()->Parent() : nullptr;
    return p ? p->GetTransform() : nullptr;
}

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        if (auto* p = Parent()) {
            // This call must come first: it also refreshes the parent's worldRotation_ and
            // lossyScale_, which the next two lines read directly.
            world_ = p->LocalToWorld() * local;
            worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
            lossyScale_ = p->lossyScale_ * localScale_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
            lossyScale_ = localScale_;
        }
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::Position() const {
    // At the root the world placement is the local one: no matrix needed (the physics
    // write-back asks for it on every body every step).
    if (!Parent()) return localPosition_;
    return glm::vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    // The stored value is relative to the parent, so the world point goes through the inverse of
    // the parent's matrix, with w = 1 so that its translation counts.
    if (auto* parent = Parent())
        SetLocalPosition(glm::vec3(glm::inverse(parent->LocalToWorld()) * glm::vec4(p, 1.0f)));
    else
        SetLocalPosition(p);
}

glm::quat Transform::Rotation() const {
    if (!Parent()) return localRotation_;
    LocalToWorld();
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, hence local is inverse(parent) * world.
    if (auto* parent = Parent())
        SetLocalRotation(glm::inverse(parent->Rotation()) * q);
    else
        SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (Parent()) {
        SetPosition(p);
        SetRotation(q);
        return;
    }
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(FromEuler(d));
}

glm::vec3 Transform::LossyScale() const {
    if (!Parent()) return localScale_;
    LocalToWorld();
    return lossyScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(p, 1.0f));
}

void Transform::Rotate(const glm::vec3& d) {
    // Multiplying on the right turns about the transform's own axes; on the left it would turn
    // about the parent's.
    SetLocalRotation(localRotation_ * FromEuler(d));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (Owner()) Owner()->SetParent(parent ? parent->Owner() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const {
    return Owner() ? static_cast<int>(Owner()->Children().size()) : 0;
}

Transform* Transform::GetChild(int i) const {
    if (!Owner() || i < 0 || i >= ChildCount()) return nullptr;
    return Owner()->Children()[static_cast<size_t>(i)]->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    auto* o = Owner() ? Owner()->Find(path) : nullptr;
    return o ? o->GetTransform() : nullptr;
}

}  // namespace eng
