#pragma once
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"

/// A bomb: goes off when struck by the fist, or, once armed, when a blast,
/// the rocket or a hard enough knock reaches it; its blast may set off others.
class Bomb : public eng::Component {
    RH_COMPONENT(Bomb)
public:
    void Describe(eng::Fields& f) override;

    void OnExplosion();
    bool Init() const { return init; }
    bool IsExplosion() const { return isExplosion; }

    static constexpr float ARM_TIME = 1;     ///< seconds before knocks can set it off
    static constexpr float KNOCK_SPEED = 1;  ///< units per second

protected:
    void Start() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

private:
    eng::Routine Arm();
    void GoOff();

    eng::Asset<eng::Template> explosion;  ///< the blast object
    bool init = false;
    bool isExplosion = false;
};
