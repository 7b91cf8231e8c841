#pragma once

namespace eng {

/// Process-wide application settings the game asks for.
class Application {
public:
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();  ///< 0: as fast as the display allows
    static void SetScreenNeverSleep(bool never);
    static bool ScreenNeverSleeps();
};

}  // namespace eng
