/*
 * Owns the objects of a running game and takes their components through awake, enable, start, the
 * frame passes and destruction. Activate queues a component for Start, RunStarts starts it ahead
 * of the fixed and update passes, and RunPass calls only started, enabled ones. Destroyed objects
 * leave the hierarchy at once but stay in memory in the graveyard until EndOfFrame or Clear frees
 * them. Hooks may create or destroy objects midway, hence the Ref handles, moved-out lists and
 * index loops.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace eng {
namespace {
Scene* g_current = nullptr;
}

// The scene constructed last becomes the current one.
Scene::Scene(RoutineScheduler* routines) : routines_(routines) {
    g_current = this;
}

Scene::~Scene() {
    // Runs before g_current is reset, so destroy hooks can still reach this scene through
    // Current().
    Clear();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() {
    return g_current;
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(this, std::move(name)));
    SceneObject* o = owned.get();
    owned_.emplace(o, std::move(owned));
    // The SceneObject constructor adds its Transform without telling the scene, so it is tracked
    // here. It is not activated at this point.
    Track(o->GetTransform());
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    } else {
        roots_.push_back(o);
    }
    return o;
}

// A set bit in the idle mask keeps the component out of that pass. With idle = 5 (binary 101) it
// joins only the update list, since 5 & 2 is 0.
void Scene::Track(Component* c) {
    components_.emplace_back(c);
    const unsigned idle = c->IdlePassesOfType();
    for (int pass = 0; pass < kPassCount; ++pass)
        if (!(idle & (1u << pass))) passes_[pass].emplace_back(c);
}

void Scene::OnComponentAdded(Component* c) {
    Track(c);
    if (c->owner_->ActiveInHierarchy()) Activate(c);
}

// Awake runs even for a disabled component, as long as its object is active; OnEnable also needs
// enabled_. Each flag is set before its hook, so a nested call does not repeat it: if Awake turns
// the component off and on again, the inner call runs OnEnable and the outer one skips it.
void Scene::Activate(Component* c) {
    Ref<Component> ref(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed the component or deactivated its object.
        if (!ref || !c->owner_->ActiveInHierarchy()) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (ref && !c->started_) {
            pendingStart_.emplace_back(c);
            startsAdded_ = true;
        }
    }
}

// Leaves awoken_ and started_ set, so a later Activate repeats OnEnable but not Awake or Start.
void Scene::Deactivate(Component* c) {
    if (routines_) routines_->StopOwnedBy(c);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void Scene::RunStarts() {
    // What is left waiting after a run is disabled, and only Activate enables (and adds
    // again): with nothing added since, the run would only put every entry back in order.
    if (pendingStart_.empty() || !startsAdded_) return;
    // Reset before the hooks run, so a component activated inside a Start sets it again and is
    // picked up by the next RunStarts.
    startsAdded_ = false;
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& c : pending) {
        // A component disabled and enabled again before its first Start is queued twice; started_
        // makes the second entry harmless.
        if (!c || c->started_) continue;
        if (!c->enabledCalled_) {
            pendingStart_.push_back(c);  // starts when it is next enabled
            continue;
        }
        c->started_ = true;
        c->Start();
    }
}

void Scene::RunPass(int pass) {
    auto& list = passes_[pass];
    const unsigned bit = 1u << pass;
    const size_t n = list.size();  // components made during the pass wait for the next one
    bool idle = false;
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i].get();
        // A component created during Update has not started yet, so it also misses that frame's
        // LateUpdate.
        if (!c || !c->enabledCalled_ || !c->started_) continue;
        if (pass == kFixedPass)
            c->FixedUpdate();
        else if (pass == kUpdatePass)
            c->Update();
        else
            c->LateUpdate();
        // The hook may have shortened the list or destroyed the component, so the bound is checked
        // and the entry read again instead of using c.
        if (i >= list.size()) break;
        // The base class hook set this bit, meaning the type has no work in this pass. The entry
        // is only nulled here, because erasing it would shift the entries still to be visited.
        if (Component* d = list[i].get(); d && (d->idlePasses_ & bit)) {
            list[i] = nullptr;
            idle = true;
        }
    }
    if (idle) std::erase_if(list, [](const Ref<Component>& r) { return !r; });
}

void Scene::FixedUpdate() {
    RunStarts();
    RunPass(kFixedPass);
}

void Scene::Update() {
    RunStarts();
    RunPass(kUpdatePass);
}

void Scene::LateUpdate() {
    RunPass(kLatePass);
}

// A negative delay counts as 0. At game time 10 a delay of 2 gives at = 12: EndOfFrame(11.9) keeps
// the entry and EndOfFrame(12) destroys the target.
void Scene::Destroy(Object* target, float delay) {
    if (!target) return;
    const double now = routines_ ? routines_->GetTime().time : 0.0;
    pendingDestroy_.push_back({Ref<Object>(target), now + std::max(0.0f, delay)});
}

void Scene::EndOfFrame(double gameTime) {
    // Moved out because destroy hooks may call Destroy; what they add waits for the next
    // EndOfFrame. A target queued twice is null the second time and is ignored.
    auto due = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& p : due) {
        if (p.at > gameTime)
            pendingDestroy_.push_back(std::move(p));
        else
            DestroyImmediate(p.target.get());
    }
    Compact();
    FreeGraveyard();
}

void Scene::FreeGraveyard() {
    // Freeing may run destructors that destroy more; take the lists first.
    while (!graveyard_.empty() || !graveyardComponents_.empty()) {
        auto objects = std::move(graveyard_);
        auto comps = std::move(graveyardComponents_);
        graveyard_.clear();
        graveyardComponents_.clear();
        comps.clear();
        objects.clear();
    }
}

// Hooks run and the target is detached at once, but its memory is held in the graveyard until
// FreeGraveyard runs.
void Scene::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        DestroyNow(o);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("{}: a Transform cannot be destroyed; destroy its object", c->owner_->Name());
            return;
        }
        DestroyComponentNow(c);
    }
}

void Scene::DestroyComponentNow(Component* c) {
    SceneObject* o = c->owner_;
    if (routines_) routines_->StopOwnedBy(c);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    auto& comps = o->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        // The component moves to the graveyard instead of being deleted, since the call may come
        // from one of its own methods.
        c->MarkDestroyed();
        graveyardComponents_.push_back(std::move(*it));
        comps.erase(it);
    }
    needsCompact_ = true;
}

void Scene::DestroyNow(SceneObject* o) {
    // Stops a hook that destroys the same object again from starting a second teardown.
    if (o->destroying_) return;
    o->destroying_ = true;
    // Disable and destroy hooks run for the whole subtree before anything is freed.
    std::vector<SceneObject*> subtree{o};
    // Collects the subtree level by level, each parent ahead of its children. The vector grows
    // during the loop, so it is walked by index.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (auto* ch : subtree[i]->children_) {
            ch->destroying_ = true;
            subtree.push_back(ch);
        }
    for (auto* s : subtree)
        for (auto& c : s->components_) {
            if (routines_) routines_->StopOwnedBy(c.get());
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    for (auto* s : subtree)
        for (size_t i = 0; i < s->components_.size(); ++i) {
            Component* c = s->components_[i].get();
            if (c->awoken_) {
                // Cleared first so OnDestroy runs once for each component.
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    // Only the top object is unlinked; its descendants stay attached to their parents and go with
    // them.
    if (o->parent_) {
        auto& sib = o->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
    }
    for (auto* s : subtree) {
        // Marked only after all hooks have run, so a Ref to another part of the subtree still
        // resolves inside OnDestroy.
        for (auto& c : s->components_) c->MarkDestroyed();
        s->MarkDestroyed();
    }
    // Children before parents, so no child is left pointing at freed memory.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        auto node = owned_.find(*it);
        if (node == owned_.end()) continue;
        graveyard_.push_back(std::move(node->second));
        owned_.erase(node);
    }
    needsCompact_ = true;
}

void Scene::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Drops the handles of destroyed components; the order of the rest, and so the update order,
    // is kept.
    std::erase_if(components_, [](const Ref<Component>& r) { return !r; });
    for (auto& list : passes_) std::erase_if(list, [](const Ref<Component>& r) { return !r; });
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r; });
}

SceneObject* Scene::Find(std::string_view path, bool includeInactive) const {
    if (path.find('/') != std::string_view::npos) {
        const auto slash = path.find('/');
        for (auto* r : roots_)
            if (r->Name() == path.substr(0, slash)) {
                // SceneObject::Find ignores activity, hence the check on the result. If this root
                // lacks the rest of the path, the next root of the same name is tried.
                auto* o = r->Find(path.substr(slash + 1));
                if (o && (includeInactive || o->ActiveInHierarchy())) return o;
            }
        return nullptr;
    }
    // Pushed in reverse so the stack yields roots and children in their listed order, each parent
    // before its children.
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        // Skipping an object skips its subtree too, so ActiveSelf is enough to respect inactive
        // ancestors.
        if (!includeInactive && !o->ActiveSelf()) continue;
        if (o->Name() == path) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneObject*> out;
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->ActiveSelf()) continue;
        if (o->CompareTag(tag)) out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

SceneObject* Scene::FindWithTag(std::string_view tag, bool includeInactive) const {
    // Gathers every match, then returns the first in hierarchy order.
    auto all = FindObjectsWithTag(tag, includeInactive);
    return all.empty() ? nullptr : all.front();
}

void Scene::ApplicationQuit() {
    // The count is fixed up front, so components added by a quit hook are not called.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (auto* c = components_[i].get()) c->OnApplicationQuit();
}

void Scene::Clear() {
    while (!roots_.empty()) DestroyNow(roots_.back());
    // Emptied after the destroy hooks, which may have queued more entries.
    pendingDestroy_.clear();
    pendingStart_.clear();
    components_.clear();
    for (auto& list : passes_) list.clear();
    FreeGraveyard();
}

}  // namespace eng
