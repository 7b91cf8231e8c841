#pragma once
#include <functional>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/base/ManagerBase.h"
#include "game/base/SingletonRegistry.h"

namespace detail {
/// The accessor shared by SceneSingleton and Immortal: find, else create, else log.
template <class T, class Base>
T* FindOrCreate(const char* baseName) {
    if (auto* found = Base::m_Instance.get()) return found;
    eng::Scene* scene = eng::Scene::Current();
    T* found = scene ? scene->FindObjectOfType<T>() : nullptr;
    Base::m_Instance = found;
    if (found) {
        static_cast<Base*>(found)->Init();
        return found;
    }
    if (Base::canCreate && scene) {
        eng::SceneObject* o = scene->CreateObject(T::StaticTypeName());
        T* created = o->AddComponent<T>();
        Base::m_Instance = created;
    }
    if (!Base::m_Instance) eng::Log::Error("{} Instance Init ERROR - {}", baseName, T::StaticTypeName());
    return Base::m_Instance.get();
}
}  // namespace detail

/// Base of every manager: one component in the game's scene, reached through
/// T::instance(). A second one destroys itself at creation.
template <class T>
class SceneSingleton : public ManagerBase {
public:
    static T* instance() { return detail::FindOrCreate<T, SceneSingleton<T>>("SceneSingleton"); }

    /// The manager's load step; it must call action once done.
    virtual void Load(std::function<void()> action) {
        if (action) action();
    }

    static inline eng::Ref<T> m_Instance;
    static inline bool canCreate = true;

protected:
    friend T* detail::FindOrCreate<T, SceneSingleton<T>>(const char*);

    void Awake() override { Init(); }

    /// Registration; managers with set-up work override it and call it first.
    virtual void Init() { RegisterAs<T>(m_Instance, canCreate); }

    void OnDestroy() override {
        if (m_Instance.get() == static_cast<T*>(this)) m_Instance = nullptr;
    }

    void OnApplicationQuit() override {
        canCreate = false;
        m_Instance = nullptr;
    }

    bool IsRegistered() const { return m_Instance.get() == static_cast<const T*>(this); }
};
