#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace eng {

class Component;
class RoutineScheduler;

/// The objects of the running game and the frame passes over their components.
class Scene {
public:
    explicit Scene(RoutineScheduler* routines = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene of the current engine.
    static Scene* Current();

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);

    /// Destroyed at the end of the frame (or after delay game seconds).
    void Destroy(Object* target, float delay = 0);
    /// Destroyed now: disable and destroy hooks run, then memory is freed.
    void DestroyImmediate(Object* target);

    const std::vector<SceneObject*>& Roots() const { return roots_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto* root : roots_)
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* root : roots_) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    /// By name, or by path from a root ("UI/Play"); active objects unless asked.
    SceneObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    SceneObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag, bool includeInactive = false) const;

    // Frame passes, driven by the engine.
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void EndOfFrame(double gameTime);  ///< destroys what was marked
    void ApplicationQuit();
    void Clear();  ///< destroys every object now

    RoutineScheduler* Routines() const { return routines_; }

    // Used by SceneObject and Component.
    void OnComponentAdded(Component* c);
    void Activate(Component* c);    ///< awake / enable as the hierarchy allows
    void Deactivate(Component* c);  ///< disable, stop routines

private:
    friend class SceneObject;
    void RunStarts();
    enum Pass { kFixedPass, kUpdatePass, kLatePass, kPassCount };
    void RunPass(int pass);
    void Track(Component* c);
    void DestroyNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void Compact();

    RoutineScheduler* routines_;
    std::vector<SceneObject*> roots_;
    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> owned_;
    /// Destroyed objects wait here until the frame ends, so code still running
    /// on them (a manager that destroys itself in its own Awake) stays safe.
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    void FreeGraveyard();
    std::vector<Ref<Component>> components_;  ///< update order = creation order
    /// Per frame pass, in creation order, the components that may have work in it.
    std::vector<Ref<Component>> passes_[kPassCount];
    std::vector<Ref<Component>> pendingStart_;
    bool startsAdded_ = false;  ///< a component joined pendingStart_ since the last RunStarts
    struct Pending {
        Ref<Object> target;
        double at;
    };
    std::vector<Pending> pendingDestroy_;
    bool needsCompact_ = false;
};

}  // namespace eng
