#pragma once
#include "game/base/Provided.h"

namespace eng {
class Joystick;
}

/// The stick that steers the fist in flight.
/// Implemented above, by `UIPlay` (game/ui); linked in `LinkGameModules`.
class SteerAbove : public Provided<SteerAbove> {
public:
    virtual eng::Joystick* Joystick() const = 0;

protected:
    virtual ~SteerAbove() = default;
};
