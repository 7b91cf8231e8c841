#pragma once
#include "engine/scene/Component.h"

/// The edge of diggable ground: a drill that reaches it stops spraying.
class GroundOutline : public eng::Component {
    RH_COMPONENT(GroundOutline)
protected:
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};
