#pragma once
#include "game/base/SceneSingleton.h"

/// Like SceneSingleton, for components that outlive scene changes; no load
/// step, and OnInit() runs after registration.
template <class T>
class Immortal : public ManagerBase {
public:
    static T* instance() { return detail::FindOrCreate<T, Immortal<T>>("Immortal"); }

    static inline eng::Ref<T> m_Instance;
    static inline bool canCreate = true;

protected:
    friend T* detail::FindOrCreate<T, Immortal<T>>(const char*);

    void Awake() override { Init(); }

    virtual void Init() {
        if (!RegisterAs<T>(m_Instance, canCreate)) return;
        if (!Owner()->Parent()) Owner()->SetPersistent(true);
        OnInit();
    }

    virtual void OnInit() {}

    // Quitting stops creation but keeps the instance, which outlives the scene.
    void OnApplicationQuit() override { canCreate = false; }
};
