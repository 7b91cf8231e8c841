/*
 * Links a component to its owner, its scene and the routine scheduler. The getters fall back to
 * null, an empty tag or false without an owner, so they work before the component is attached. The
 * enabledCalled_ flag, shared with Scene, keeps OnEnable and OnDisable paired.
 */
#include "engine/scene/Component.h"

#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace eng {

Component::~Component() = default;

void Component::Describe(Fields&) {}

// Numbers follow the order of first use, so they may differ between runs and should not be stored.
int Component::NewTypeIndex() {
    static int next = 0;
    return next++;
}

Transform* Component::GetTransform() const {
    return owner_ ? owner_->GetTransform() : nullptr;
}

const std::string& Component::Tag() const {
    static const std::string none;
    return owner_ ? owner_->Tag() : none;
}

bool Component::CompareTag(std::string_view tag) const {
    return owner_ && owner_->CompareTag(tag);
}

bool Component::IsActiveAndEnabled() const {
    return enabledCalled_;
}

// Under an inactive object only the flag changes, and Scene::Activate reads it later. Disabling
// does not stop routines here, unlike Scene::Deactivate.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->GetScene() || !owner_->ActiveInHierarchy()) return;
    if (enabled) {
        owner_->GetScene()->Activate(this);
    } else if (enabledCalled_) {
        // Cleared before the hook, so IsActiveAndEnabled is already false inside OnDisable.
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene* scene = owner_ ? owner_->GetScene() : nullptr;
    if (!scene || !scene->Routines()) {
        Log::Error("{}: cannot start a routine outside a running scene", TypeName());
        return {};
    }
    if (!owner_->ActiveInHierarchy()) {
        Log::Warning("{} on {}: routine not started because the object is inactive", TypeName(), owner_->Name());
        return {};
    }
    return scene->Routines()->Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
    handle = {};
}

void Component::StopAllRoutines() {
    Scene* scene = owner_ ? owner_->GetScene() : nullptr;
    if (scene && scene->Routines()) scene->Routines()->StopOwnedBy(this);
}

}  // namespace eng
