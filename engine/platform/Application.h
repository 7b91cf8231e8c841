#pragma once

namespace eng {

/// Process-wide application settings the game asks for.
class Application {
public:
    /// The game's version, as the build names it ("1.0.0").
    static const char* Version();
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();  ///< 0: as fast as the display allows
    static void SetScreenNeverSleep(bool never);
    static bool ScreenNeverSleeps();
    /// The window has the keyboard. The game pauses a stage when it is lost.
    static void SetFocused(bool focused);
    static bool Focused();
    /// How many times focus was lost since start: a change means "pause now".
    static int FocusLosses();
};

}  // namespace eng
