#pragma once
#include "engine/scene/Component.h"

/// The rocket weapon: passes through everything for a moment, then explodes
/// on its first collision and flies back.
class Missile : public eng::Component {
    RH_COMPONENT(Missile)
public:
    /// End of a scripted path: the rocket is replaced by the spawner's template.
    void MoveComplete();
    bool IsCollision() const { return isCollision; }

    static constexpr float PASS_TIME = 0.2f;  ///< seconds it passes through everything

protected:
    void OnEnable() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

private:
    eng::Routine PassWindow();
    bool isCollision = false;
};
