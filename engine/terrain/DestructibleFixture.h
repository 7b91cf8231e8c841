#pragma once
#include "engine/scene/Component.h"

namespace eng {

class DestructibleSprite;
class FixtureGroup;

/// A point of a destructible sprite that something hangs on (a hinge, a
/// switch). It is removed once a stamp leaves no solid pixel within radius.
class DestructibleFixture final : public Component {
    RH_COMPONENT(DestructibleFixture)
public:
    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    bool Removed() const { return removed_; }
    float Radius() const { return radius; }
    void Remove();
    DestructibleSprite* Sprite() const { return sprite_; }

private:
    float radius = 0.1f;  ///< units
    bool removed_ = false;
    DestructibleSprite* sprite_ = nullptr;
};

}  // namespace eng
