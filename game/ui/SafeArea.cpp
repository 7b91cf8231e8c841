/*
 * Fits a panel's anchors to the screen's safe rectangle. Awake finds the panel and Update calls
 * Refresh each frame, which returns early while rectangle and screen size match the last ones
 * applied.
 */
#include "game/ui/SafeArea.h"

#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

void SafeArea::Awake() {
    Panel = Owner()->GetComponent<eng::RectTransform>();
    Refresh();
}

void SafeArea::Update() {
    Refresh();
}

void SafeArea::Refresh() {
    const eng::Rect area = eng::Screen::safeArea();
    const int w = eng::Screen::width(), h = eng::Screen::height();
    // A new screen size with the same rectangle still needs new anchors.
    if (LastSafeArea && *LastSafeArea == area && w == lastWidth && h == lastHeight) return;
    auto* panel = Panel.get();
    if (!panel || w <= 0 || h <= 0) return;
    // Stored only once the panel and size are usable, so a refresh that gave up above is tried
    // again next frame.
    LastSafeArea = area;
    lastWidth = w;
    lastHeight = h;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Anchors are fractions of the screen: y = 100 and height 1800 on a 2000 high screen give 0.05
    // and 0.95.
    panel->anchorMin = {area.x / fw, area.y / fh};
    panel->anchorMax = {(area.x + area.width) / fw, (area.y + area.height) / fh};
    eng::Log::Info("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}", Owner()->Name(),
                   area.x, area.y, area.width, area.height, w, h);
}
