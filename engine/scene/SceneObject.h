#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

class Component;
class Scene;
class Transform;

/// dynamic_cast<T*>(c), with the answer remembered per concrete type: the cast walks the
/// type's bases comparing type names, and layout and drawing ask the same questions of the
/// same types every frame. Main thread only.
template <class T, class C>
T* CastComponent(C* c) {
    if constexpr (requires { static_cast<T*>(c); }) {
        if (!c) return nullptr;
        const int index = c->TypeIndex();
        if (index < 0) return dynamic_cast<T*>(c);
        static std::vector<signed char> answers;  // by type index: 1 a T, 0 not, -1 not asked yet
        if (static_cast<size_t>(index) >= answers.size()) answers.resize(static_cast<size_t>(index) + 1, -1);
        signed char& a = answers[static_cast<size_t>(index)];
        if (a < 0) a = dynamic_cast<T*>(c) != nullptr ? 1 : 0;
        return a ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

/// A node of the scene: name, tag, layer, active flag, parent and children,
/// and its components (the first is always its Transform).
class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        ++layerChanges_;
    }
    /// Rise whenever any object's layer, or any object's parent, changes: per-step
    /// bookkeeping keyed on them (collision filters, the order of bodies) is then redone.
    static unsigned long long LayerChanges() { return layerChanges_; }
    static unsigned long long HierarchyChanges() { return hierarchyChanges_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Scene* GetScene() const { return scene_; }
    /// Marked to outlive scene changes (the game has one scene; kept for clarity).
    bool Persistent() const { return persistent_; }
    void SetPersistent(bool p) { persistent_ = p; }
    Transform* GetTransform() const { return transform_; }
    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    /// Re-parents; with worldPositionStays the world placement is kept.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    /// A descendant by path of child names ("Body/Arm"); "" is this object.
    SceneObject* Find(std::string_view path) const;
    std::string PathFrom(const SceneObject* ancestor) const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = CastComponent<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    friend class TemplateBuilder;
    friend class Component;
    SceneObject(Scene* scene, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
        for (auto* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    void PropagateActivation(bool wasActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline unsigned long long layerChanges_ = 0;
    static inline unsigned long long hierarchyChanges_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool persistent_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
};

}  // namespace eng
