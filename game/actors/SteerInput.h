#pragma once
#include "game/base/Provided.h"

namespace eng {
class Joystick;
}

/// The stick that steers the fist in flight; the play screen holds it.
class SteerInput : public Provided<SteerInput> {
public:
    virtual eng::Joystick* Joystick() const = 0;

protected:
    virtual ~SteerInput() = default;
};
