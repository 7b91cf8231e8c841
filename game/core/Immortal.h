/*
 * Keeps one instance of a component type across scene changes. The first one to wake claims the
 * static reference and runs OnInit(); a later one destroys its own object instead.
 */
#pragma once
#include "game/core/SceneSingleton.h"

/// Like SceneSingleton, for components that outlive scene changes; no load
/// step, and OnInit() runs after registration.
template <class T>
class Immortal : public eng::Component {
public:
    static T* instance() { return detail::FindOrCreate<T, Immortal<T>>("Immortal"); }

    int InstanceID = 0;

    static inline eng::Ref<T> m_Instance;
    static inline bool canCreate = true;

protected:
    friend T* detail::FindOrCreate<T, Immortal<T>>(const char*);

    void Awake() override { Init(); }

    virtual void Init() {
        RegisterReset();
        if (!m_Instance) {
            cachedTransform = GetTransform();
            cachedObject = Owner();
            InstanceID = Owner()->GetInstanceID();
            m_Instance = static_cast<T*>(this);
            // Only a root object is marked persistent; under a parent, the instance lives as long
            // as that parent does.
            if (!Owner()->Parent()) Owner()->SetPersistent(true);
            OnInit();
        } else if (m_Instance.get() != static_cast<T*>(this)) {
            // Takes this component down with its object, so nothing may touch members after it.
            if (auto* scene = Owner()->GetScene()) scene->DestroyImmediate(Owner());
        }
    }

    virtual void OnInit() {}

    // Quitting stops creation but keeps the instance, which outlives the scene.
    void OnApplicationQuit() override { canCreate = false; }

    eng::Transform* cachedTransform = nullptr;
    eng::SceneObject* cachedObject = nullptr;

private:
    // The flag exists once per T, so each type adds its reset a single time, however many
    // instances wake.
    static void RegisterReset() {
        static bool added = false;
        if (added) return;
        added = true;
        SingletonRegistry::Add([] {
            m_Instance = nullptr;
            canCreate = true;
        });
    }
};
