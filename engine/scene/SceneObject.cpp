/*
 * Implements a node of the scene tree: its components, its links to parent and children, and its
 * active state. An object counts as active only if it and all its ancestors are set active.
 * SetActive and SetParent therefore note the old state, make the change and let
 * PropagateActivation tell the scene which components to activate or deactivate. Ownership of
 * nodes lies with Scene, so the tree links are plain pointers.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace eng {

// The Transform is put in directly, since AddComponent refuses one, and so is the first component.
SceneObject::SceneObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->owner_ = this;
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    PropagateActivation(wasActive);
}

// wasActive is the state in the hierarchy before the change. Turning on a child of an inactive
// parent gives false before and after, so no hook runs.
void SceneObject::PropagateActivation(bool wasActive) {
    const bool nowActive = ActiveInHierarchy();
    if (nowActive == wasActive || !scene_) return;
    Ref<SceneObject> self(this);
    // Snapshots: a hook may add or destroy components and children.
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& c : comps) {
        // A hook changed the state back or destroyed the object; the nested call has already dealt
        // with the components, so the outer one stops.
        if (!self || self->ActiveInHierarchy() != nowActive) return;
        if (!c) continue;
        if (nowActive)
            scene_->Activate(c.get());
        else
            scene_->Deactivate(c.get());
    }
    if (!self) return;  // a hook destroyed this object
    std::vector<Ref<SceneObject>> kids(children_.begin(), children_.end());
    // A child switched off itself was inactive before and stays so. The others shared this
    // object's old state, so wasActive holds for them too.
    for (auto& k : kids)
        if (k && k->activeSelf_) k->PropagateActivation(wasActive);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Walks up from the new parent; meeting this object would mean a cycle, and the upward loops
    // would never end.
    for (auto* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: {} cannot become a child of its own descendant {}", name_, parent->name_);
            return;
        }
    // World pose and active state must be read before relinking, as both depend on the old parent.
    const glm::vec3 worldPos = transform_->Position();
    const glm::quat worldRot = transform_->Rotation();
    const glm::vec3 worldScale = transform_->LossyScale();
    const bool wasActive = ActiveInHierarchy();

    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = parent;
    ++hierarchyChanges_;
    if (parent_)
        parent_->children_.push_back(this);
    else if (scene_)
        scene_->roots_.push_back(this);

    if (worldPositionStays) {
        Transform* pt = parent_ ? parent_->transform_ : nullptr;
        if (pt) {
            const glm::vec3 ps = pt->LossyScale();
            transform_->localPosition_ = glm::vec3(glm::inverse(pt->LocalToWorld()) * glm::vec4(worldPos, 1.0f));
            transform_->localRotation_ = glm::normalize(glm::inverse(pt->Rotation()) * worldRot);
            // Divides by the parent's scale: world 6 under a parent of 2 gives local 3. A zero
            // parent axis gives 0 instead of a division by zero.
            transform_->localScale_ =
                glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            transform_->localPosition_ = worldPos;
            transform_->localRotation_ = worldRot;
            transform_->localScale_ = worldScale;
        }
    }
    // Needed even when the local values are kept, because the world pose now follows another
    // parent.
    transform_->MarkDirty();
    PropagateActivation(wasActive);
}

// Walks one segment at a time: "../A//B" goes to the parent, then its child A, then B, skipping
// the empty segment. An empty path returns this object, and ".." above a root returns null. The
// first child with a matching name is taken, with no return to try a later namesake.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (head.empty() || head == ".") continue;
        if (head == "..") {
            cur = cur->parent_;
            continue;
        }
        const SceneObject* next = nullptr;
        for (auto* ch : cur->children_)
            if (ch->name_ == head) {
                next = ch;
                break;
            }
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

// For C under B under A, PathFrom(A) gives "B/C" and a null ancestor gives "A/B/C". The object
// itself as ancestor gives an empty string.
std::string SceneObject::PathFrom(const SceneObject* ancestor) const {
    std::string path;
    for (const SceneObject* o = this; o && o != ancestor; o = o->parent_)
        path = path.empty() ? o->name_ : o->name_ + "/" + path;
    return path;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    if (dynamic_cast<Transform*>(c.get())) {
        Log::Error("{}: an object has exactly one Transform", name_);
        // The existing Transform is returned, and the one passed in is freed with c.
        return transform_;
    }
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // Comes last because it may run Awake at once, which needs the owner and the component list in
    // place.
    if (scene_) scene_->OnComponentAdded(raw);
    return raw;
}

}  // namespace eng
