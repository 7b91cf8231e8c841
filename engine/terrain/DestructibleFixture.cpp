/*
 * Ties a point to the nearest destructible sprite found by the parent lookup, and reports once
 * when its ground is gone. It registers in the sprite's list while enabled, and the sprite tests
 * it after each change of solidity.
 */
#include "engine/terrain/DestructibleFixture.h"

#include <glm/vec2.hpp>

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/DestructibleSprite.h"
#include "engine/terrain/FixtureGroup.h"

namespace eng {

void DestructibleFixture::Describe(Fields& f) {
    f("radius", radius);
}

void DestructibleFixture::OnEnable() {
    sprite_ = Owner()->GetComponentInParent<DestructibleSprite>();
    if (sprite_) sprite_->fixtures_.push_back(this);
    // Already bare ground holds nothing.
    if (sprite_ && !removed_ && !sprite_->AnySolidNear(glm::vec2(GetTransform()->Position()), radius)) Remove();
}

void DestructibleFixture::OnDisable() {
    if (sprite_) std::erase(sprite_->fixtures_, this);
    sprite_ = nullptr;
}

void DestructibleFixture::Remove() {
    if (removed_) return;
    // Set before the groups are checked, so a group that asks Removed() already sees true.
    removed_ = true;
    for (SceneObject* o = Owner(); o; o = o->Parent())
        for (auto* g : o->GetComponents<FixtureGroup>()) g->Check();
}

}  // namespace eng
