#pragma once

namespace eng {

class Camera;
class RenderDevice;

/// Drawing that is not a scene renderer (the UI's canvases): per camera,
/// after that camera's renderers, and once over everything.
class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void DrawForCamera(RenderDevice&, const Camera&) {}
    virtual void DrawOverlay(RenderDevice&) {}
};

}  // namespace eng
