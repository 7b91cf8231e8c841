#pragma once
#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

/// A weapon lying in the stage: the fist that touches it carries it.
class Weapon : public eng::Component {
    RH_COMPONENT(Weapon)
public:
    void Describe(eng::Fields& f) override;

    /// What the fist becomes on touching it: a hand, a glove (a bigger fist) or a drill; any other kind stays where
    /// it lies
    WeaponType weaponType = WeaponType::None;
    eng::Asset<eng::Template> loadWeapon;  ///< the model the fist will carry
    float colliderScale = 0;               ///< a glove's new fist radius when above 0

protected:
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};
