#pragma once
#include "engine/scene/Component.h"

/// A body of water: a character that falls in drowns, with a splash.
class Water : public eng::Component {
    RH_COMPONENT(Water)
protected:
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};
