#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace eng {

/// Placement of a scene object: local position, rotation and scale relative to
/// its parent. World values are derived and cached until something moves.
/// Euler angles are degrees, applied Z, then X, then Y.
class Transform final : public Component {
    RH_COMPONENT(Transform)
public:
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// SetPosition then SetRotation, as one change.
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 LossyScale() const;

    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const glm::vec3& localEulerDegrees);

    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int i) const;
    Transform* Find(std::string_view path) const;

    /// Rises whenever the world placement changes (here or in a parent); the
    /// physics layer uses it to tell a moved transform from its own write-back.
    unsigned long long Version() const;

    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);

private:
    friend class SceneObject;
    void MarkDirty();
    void MarkSubtreeDirty();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 lossyScale_{1.0f};
    mutable bool dirty_ = true;
    unsigned long long stamp_ = 1;  ///< when this placement itself last changed
};

}  // namespace eng
