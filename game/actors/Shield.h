#pragma once
#include "engine/scene/Component.h"

/// An enemy's shield: it stops the fist, which returns without a blow.
class Shield : public eng::Component {
    RH_COMPONENT(Shield)
protected:
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};
