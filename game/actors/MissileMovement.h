#pragma once
#include "engine/scene/Component.h"

/// Flight of a launched fist or weapon. (Shell: the flight comes with the stage issue.)
class MissileMovement : public eng::Component {
    RH_COMPONENT(MissileMovement)
public:
    void StartReturn() { returning = true; }
    bool returning = false;
};
