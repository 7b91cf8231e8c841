#pragma once

namespace eng {

/// One haptic pulse: a gamepad rumble when a pad is connected, otherwise a log
/// line (desktops have no vibration motor).
class Haptics {
public:
    static void MediumPulse();
    static int PulseCount();  ///< pulses since start (tests, diagnostics)
    static void ResetCount();
};

}  // namespace eng
