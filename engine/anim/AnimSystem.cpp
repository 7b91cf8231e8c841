/*
 * Advances every enabled Animation, then every enabled Animator, by one frame's delta time, and
 * registers the component types that content may name. Where both drive one property, the Animator
 * writes last.
 */
#include "engine/anim/AnimSystem.h"

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace eng {

void AnimSystem::AfterUpdate() {
    const float dt = Time::DeltaTime();
    // Copies with live references: events may enable, disable or destroy.
    std::vector<Ref<Animation>> anims(Animation::All().begin(), Animation::All().end());
    for (auto& a : anims)
        if (Animation* p = a.get(); p && p->IsActiveAndEnabled()) p->Step(dt);
    std::vector<Ref<Animator>> animators(Animator::All().begin(), Animator::All().end());
    // Copied only now, so an Animator enabled by a clip event above still steps this frame.
    for (auto& a : animators)
        if (Animator* p = a.get(); p && p->IsActiveAndEnabled()) p->Step(dt);
}

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animation>();
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<Tween>();
}

}  // namespace eng
