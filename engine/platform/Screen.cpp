/*
 * Keeps the drawing size and an optional safe area for the whole process.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace eng {

namespace {
int g_width = Screen::kDefaultWidth, g_height = Screen::kDefaultHeight;
std::optional<Rect> g_safe;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::SetSize(int w, int h) {
    // A size of 0 by 0 becomes 1 by 1, so neither side is ever zero.
    g_width = std::max(1, w);
    g_height = std::max(1, h);
}
Rect Screen::safeArea() {
    if (g_safe) return *g_safe;
    // Worked out on each call, so it follows later SetSize calls.
    return {0, 0, static_cast<float>(g_width), static_cast<float>(g_height)};
}
void Screen::SetSafeArea(std::optional<Rect> area) {
    g_safe = area;
}
void Screen::Reset() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
    g_safe.reset();
}

}  // namespace eng
