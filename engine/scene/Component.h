#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

namespace eng {

class Fields;
class SceneObject;
class Transform;
class Collider2D;
struct Collision2D;

/// Names a component type for the registry, templates and logs.
#define RH_COMPONENT(Type)                                                                  \
public:                                                                                     \
    static constexpr const char* StaticTypeName() {                                         \
        return #Type;                                                                       \
    }                                                                                       \
    const char* TypeName() const override {                                                 \
        return #Type;                                                                       \
    }                                                                                       \
    int TypeIndex() const override {                                                        \
        static const int index = ::eng::Component::NewTypeIndex();                          \
        return typeid(*this) == typeid(Type) ? index : -1;                                  \
    }                                                                                       \
    unsigned char IdlePassesOfType() const override {                                       \
        if (typeid(*this) != typeid(Type)) return 0;                                        \
        using Base = ::eng::Component;                                                      \
        return (std::is_same_v<decltype(&Type::FixedUpdate), void (Base::*)()> ? 1u : 0u) | \
               (std::is_same_v<decltype(&Type::Update), void (Base::*)()> ? 2u : 0u) |      \
               (std::is_same_v<decltype(&Type::LateUpdate), void (Base::*)()> ? 4u : 0u);   \
    }                                                                                       \
                                                                                            \
private:

/// Behaviour attached to a scene object. Lifecycle, in order: Awake (once, when
/// the object is first active), OnEnable, Start (before the first update),
/// FixedUpdate / Update / LateUpdate each frame, OnDisable, OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    virtual const char* TypeName() const = 0;
    /// The frame passes (fixed, update, late: one bit each) the type leaves to this base class,
    /// so the scene need not visit its components there; none unless known for certain.
    virtual unsigned char IdlePassesOfType() const { return 0; }
    /// A small number of its own for each concrete type, from 0 up, given on first use; -1
    /// where unknown (a type that does not name itself).
    virtual int TypeIndex() const { return -1; }
    static int NewTypeIndex();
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
    // A type without its own pass says so the first time the scene calls it there, and is
    // not called there again (most components of a scene have no per-frame work).
    virtual void FixedUpdate() { idlePasses_ |= 1u; }
    virtual void Update() { idlePasses_ |= 2u; }
    virtual void LateUpdate() { idlePasses_ |= 4u; }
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
    bool enabledCalled_ = false;    ///< OnEnable ran and OnDisable has not
    unsigned char idlePasses_ = 0;  ///< per frame pass (fixed, update, late), one bit: nothing to do there
};

}  // namespace eng

#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
}  // namespace eng
