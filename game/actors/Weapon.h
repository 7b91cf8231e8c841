#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "game/core/Enums.h"

namespace eng {
class ParticleSystem;
}

/// A weapon lying in the stage: the fist that touches it carries it.
class Weapon : public eng::Component {
    RH_COMPONENT(Weapon)
public:
    void Describe(eng::Fields& f) override;

    WeaponType weaponType = WeaponType::None;
    eng::Asset<eng::Template> loadWeapon;  ///< the model the fist will carry
    float colliderScale = 0;               ///< a glove's new fist radius when above 0

protected:
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};

/// The drill model's spray: a short burst at each new ground contact.
class Drill : public eng::Component {
    RH_COMPONENT(Drill)
public:
    void Describe(eng::Fields& f) override;

    void OnEffect(bool enable);
    bool IsSpraying() const;
    bool IsBurst() const { return isOff; }

    static constexpr float BURST_TIME = 0.1f;

protected:
    void OnEnable() override;

private:
    eng::Routine Burst();
    void Emit(bool on);

    eng::Ref<eng::SceneObject> effect;
    std::vector<eng::Ref<eng::ParticleSystem>> particles;
    bool collected = false;
    bool isOff = false;
};

/// The edge of diggable ground: a drill that reaches it stops spraying.
class GroundOutline : public eng::Component {
    RH_COMPONENT(GroundOutline)
protected:
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};
