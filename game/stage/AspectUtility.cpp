/*
 * Measures the screen against the design ratio and publishes the results as static values that
 * other stage code reads. Refresh does not run by itself after Awake, so the values stay as last
 * measured until it is called again.
 */
#include "game/stage/AspectUtility.h"

#include <cmath>

#include "engine/content/Fields.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

void AspectUtility::Describe(eng::Fields& f) {
    f("x", x);
    f("y", y);
}

void AspectUtility::Awake() {
    Refresh();
}

void AspectUtility::Refresh() {
    const float wanted = y > 0 ? static_cast<float>(x) / static_cast<float>(y) : 9.0f / 16.0f;
    designAspect = wanted;
    const int h = eng::Screen::height();
    currentAspectRatio = h > 0 ? static_cast<float>(eng::Screen::width()) / static_cast<float>(h) : wanted;
    auto* camera = GetComponent<eng::Camera>();
    // Ratios that round to the same hundredth count as equal: 0.5625 and 0.564 both give 56.
    if (std::round(currentAspectRatio * 100) == std::round(wanted * 100)) {
        inset = 0;
        if (camera) camera->rect = {0, 0, 1, 1};
        return;
    }
    // A 3:4 screen with a 9:16 design gives 1 - 0.5625 / 0.75 = 0.25.
    inset = currentAspectRatio > wanted ? 1 - wanted / currentAspectRatio : 0;
    // Beside the stage only black shows: a camera below every other that draws no layer.
    if (!backgroundCamera) {
        auto* o = Owner()->GetScene()->CreateObject("BackgroundCamera");
        // Kept inactive until the camera is fully set up.
        o->SetActive(false);
        auto* bg = o->AddComponent<eng::Camera>();
        bg->depth = -100;
        bg->cullingMask = 0;
        bg->backgroundColor = eng::Color::Black();
        o->SetActive(true);
        backgroundCamera = o;
    }
}
