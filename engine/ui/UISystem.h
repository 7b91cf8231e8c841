#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "engine/base/EngineSystem.h"
#include "engine/base/Object.h"
#include "engine/render/RenderSystem.h"

namespace eng {

class Button;
class Canvas;
class Graphic;
class SceneObject;
struct PointerEventData;

/// The UI's share of the frame: pointer routing at the start (the topmost
/// raycast target under a touch takes it; touches nothing takes reach the
/// game), layout after the late update, and drawing the canvases.
class UISystem : public EngineSystem, public RenderPass {
public:
    UISystem();
    ~UISystem() override;
    static UISystem* Current();

    void BeginFrame() override;
    void AfterLateUpdate() override;
    void DrawForCamera(RenderDevice& device, const Camera& camera) override;
    void DrawOverlay(RenderDevice& device) override;

    /// Lays out every canvas for the screen now.
    void LayoutAll();
    /// The topmost raycast target under a screen point, or nothing.
    Graphic* RaycastTop(glm::vec2 screen);
    /// The buttons a tap could reach now (shown, interactable, not covered by
    /// a popup at their centre), top to bottom, then left to right: the
    /// order keys move the focus in.
    std::vector<Button*> ReachableButtons();
    /// A button's centre in screen pixels from the bottom-left.
    static glm::vec2 ScreenCentre(const Button& button);
    /// Whether the UI holds this touch (it began over a raycast target).
    bool IsPointerOverUI(int fingerId) const;

    float dragThresholdPx = 5;

    /// One graphic as drawn: its area in screen pixels from the top-left, its
    /// opacity, and whether a mask clipped it. In drawing order.
    struct Drawn {
        Graphic* graphic = nullptr;
        glm::vec2 lo{0, 0}, hi{0, 0};
        float alpha = 1;
        bool clipped = false;
    };
    /// Records the graphics of the next drawings into out (nothing: stop), for layout checks.
    void RecordDrawn(std::vector<Drawn>* out) { recordDrawn_ = out; }

private:
    struct Pointer {
        Ref<SceneObject> press, click, drag;
        bool dragging = false, eligibleForClick = true;
        glm::vec2 pressPosition{0, 0};
    };
    std::vector<Canvas*> CanvasesInDrawOrder(bool forRaycast) const;
    void DrawCanvas(RenderDevice& device, Canvas& canvas);
    std::map<int, Pointer> pointers_;
    bool registered_ = false;
    std::vector<Drawn>* recordDrawn_ = nullptr;
};

}  // namespace eng
