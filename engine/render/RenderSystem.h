#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/EngineSystem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderPass.h"

namespace eng {

class RenderDevice;

/// Draws the scene: every enabled camera in depth order clears its viewport
/// and draws the renderers of its layers, sorted; the UI passes follow. The
/// window calls Render each frame; tests and screenshots render offscreen
/// on demand, to the same pictures.
class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    static RenderSystem* Current();

    void Render() override;
    /// The window's device; nothing while headless.
    void SetTarget(RenderDevice* device) { target_ = device; }
    RenderDevice* Target() const { return target_; }

    void AddPass(RenderPass* pass);
    void RemovePass(RenderPass* pass);

    /// Draws the current scene into a device of its own size.
    void DrawScene(RenderDevice& device);
    /// Draws the scene offscreen at the screen's size and returns the picture.
    Bitmap RenderOffscreen();
    Bitmap RenderOffscreen(int width, int height);
    bool SaveScreenshot(const std::filesystem::path& file);

    int RenderedFrames() const { return frames_; }

private:
    void DrawCamera(RenderDevice& device, Camera& cam);
    void DrawTargets();
    RenderDevice* target_ = nullptr;
    std::unique_ptr<RenderDevice> offscreen_, textureDevice_;
    std::vector<RenderPass*> passes_;
    int frames_ = 0;
};

}  // namespace eng
