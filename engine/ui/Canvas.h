#pragma once
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {

class Camera;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
RH_ENUM_NAMES(CanvasRenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera")

/// The root of a UI: it fills the screen and scales its content from a
/// reference resolution (1080 x 1920), matching width or height or between.
/// Its world space is screen pixels from the bottom-left corner. Overlay
/// canvases draw over everything; camera canvases draw in their camera's
/// pass when that camera sees the canvas's layer.
class Canvas : public Component {
    RH_COMPONENT(Canvas)
public:
    /// Over the whole screen, or drawn by worldCamera
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  ///< the camera that draws a camera-space canvas
    int sortingOrder = 0;     ///< canvases with a higher order draw over lower ones
    /// The screen size the layout is made for; the canvas scales from it by matchWidthOrHeight
    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  ///< 0 width, 1 height

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

    static const std::vector<Canvas*>& All();
    bool IsRootCanvas() const;
    float scaleFactor() const { return scale_; }
    /// Lays out the canvas and everything under it for a screen size.
    void Layout(int screenWidth, int screenHeight);
    /// Screen pixels to the canvas's own units (its centre at 0, 0).
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;

private:
    float scale_ = 0.5f;
};

}  // namespace eng
