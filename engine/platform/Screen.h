#pragma once
#include <optional>

#include "engine/platform/Rect.h"

namespace eng {

/// The size of what the game draws into, in pixels, and the part of it free
/// of notches and rounded corners. The window or the offscreen target sets it.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
    /// Pixels from the bottom-left corner; the whole screen unless set.
    static Rect safeArea();
    static void SetSafeArea(std::optional<Rect> area);
    static void Reset();  ///< 540 x 960, no safe-area inset

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
};

}  // namespace eng
