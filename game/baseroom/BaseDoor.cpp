/*
 * Slides two door leaves open while anything is inside the trigger and shut once it is empty.
 * Enter and exit events maintain the occupant list, Recount derives openState from it, and
 * FixedUpdate moves each leaf one step towards the matching position. Each step starts from where
 * the leaf stands, so a door can reverse half-way.
 */
#include "game/baseroom/BaseDoor.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/content/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace {
void Glide(eng::SceneObject* leaf, const glm::vec3& goal, float maxStep) {
    if (!leaf) return;
    auto* t = leaf->GetTransform();
    const glm::vec3 d = goal - t->LocalPosition();
    const float len = glm::length(d);
    // With 0.05 left and a step of 0.08 the leaf is set on the goal instead of passing it. The
    // zero test also protects the division should maxStep be negative.
    t->SetLocalPosition(len <= maxStep || len <= 0 ? goal : t->LocalPosition() + d * (maxStep / len));
}
}  // namespace

void BaseDoor::Describe(eng::Fields& f) {
    f("doorSpped", doorSpped);
    f("leftDoor", leftDoor);
    f("rightDoor", rightDoor);
    f("openLeftDoorPosition", openLeftDoorPosition);
    f("closeLeftDoorPosition", closeLeftDoorPosition);
    f("openRightDoorPosition", openRightDoorPosition);
    f("closeRightDoorPosition", closeRightDoorPosition);
}

void BaseDoor::Recount() {
    // Someone destroyed while inside (a declined visitor) sends no exit.
    std::erase_if(occupants, [](const eng::Ref<eng::SceneObject>& o) { return !o; });
    openState = !occupants.empty();
}

void BaseDoor::OnTriggerEnter2D(eng::Collider2D* other) {
    eng::SceneObject* o = other ? other->Owner() : nullptr;
    if (!o) return;
    // An object is listed once however often it enters, so a single exit removes it.
    if (std::none_of(occupants.begin(), occupants.end(), [&](const auto& r) { return r.get() == o; }))
        occupants.emplace_back(o);
    Recount();
}

void BaseDoor::OnTriggerExit2D(eng::Collider2D* other) {
    eng::SceneObject* o = other ? other->Owner() : nullptr;
    if (!o) return;
    std::erase_if(occupants, [&](const auto& r) { return r.get() == o; });
    Recount();
}

void BaseDoor::FixedUpdate() {
    // Catches occupants destroyed since the last event. An empty list can be skipped, because
    // whatever emptied it has already updated openState.
    if (!occupants.empty()) Recount();
    const float step = doorSpped * eng::Time::FixedDeltaTime();
    Glide(leftDoor.get(), openState ? openLeftDoorPosition : closeLeftDoorPosition, step);
    Glide(rightDoor.get(), openState ? openRightDoorPosition : closeRightDoorPosition, step);
}
