#pragma once
#include <string>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

namespace eng {

class Fields;
class SceneObject;
class Transform;
class Collider2D;
struct Collision2D;

/// Names a component type for the registry, templates and logs.
#define RH_COMPONENT(Type)                          \
public:                                             \
    static constexpr const char* StaticTypeName() { \
        return #Type;                               \
    }                                               \
    const char* TypeName() const override {         \
        return #Type;                               \
    }                                               \
                                                    \
private:

/// Behaviour attached to a scene object. Lifecycle, in order: Awake (once, when
/// the object is first active), OnEnable, Start (before the first update),
/// FixedUpdate / Update / LateUpdate each frame, OnDisable, OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    virtual const char* TypeName() const = 0;
    /// The component's content fields and bindable handlers, described once.
    virtual void Describe(Fields& f);

    SceneObject* Owner() const { return owner_; }
    Transform* GetTransform() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    /// Runs the routine at once up to its first wait; it stops when this
    /// component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Contact hooks, delivered after the physics step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class TemplateBuilder;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  ///< OnEnable ran and OnDisable has not
};

}  // namespace eng

#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
}  // namespace eng
