#pragma once
#include "engine/scene/Component.h"

/// A loose structure: thrown by blasts, or, when it reacts to the fist, set
/// turning by a punch through its hinge motor.
class Struct : public eng::Component {
    RH_COMPONENT(Struct)
public:
    void Describe(eng::Fields& f) override;

protected:
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

private:
    /// The fist switches it on (turning a motor hinge away from the side it was hit on); blasts no longer push it
    bool isCollisionPunch = false;
};
