/*
 * Draws the scene's cameras into a device, either the window's or an offscreen one. Render,
 * RenderOffscreen and SaveScreenshot all go through DrawScene, which first fills the cameras'
 * target textures, then draws the screen cameras, then the overlays; DrawCamera does the work for
 * one camera in either round. The window's device and the passes are held as plain pointers and
 * must outlive their use here, while the two offscreen devices are owned and kept between calls.
 * The frame count rises with every DrawScene, screenshots included.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {
RenderSystem* g_current = nullptr;
}

RenderSystem::RenderSystem() {
    g_current = this;
    ParticleSystem::ResetSeeds();
}

RenderSystem::~RenderSystem() {
    // A newer RenderSystem may have taken the slot since, so only the current one empties it.
    if (g_current == this) g_current = nullptr;
}

RenderSystem* RenderSystem::Current() {
    return g_current;
}

void RenderSystem::AddPass(RenderPass* pass) {
    passes_.push_back(pass);
}
// Must run before the pass is destroyed, since the list holds a bare pointer. Every entry for the
// pass goes, even if it was added twice.
void RenderSystem::RemovePass(RenderPass* pass) {
    std::erase(passes_, pass);
}

void RenderSystem::Render() {
    if (!target_) return;
    // Set before drawing, so that whatever reads Screen during the frame sees the window's present
    // size.
    Screen::SetSize(target_->Width(), target_->Height());
    DrawScene(*target_);
    target_->Present();
}

void RenderSystem::DrawCamera(RenderDevice& device, Camera& cam) {
    const int w = device.Width(), h = device.Height();
    const PixelRect vp = cam.PixelViewport(w, h);
    // An empty viewport ends the work here, so the passes get no DrawForCamera call for this
    // camera either.
    if (vp.w <= 0 || vp.h <= 0) return;
    device.SetClip(&vp);
    if (cam.clearFlags == CameraClearFlags::SolidColor) device.Clear(cam.backgroundColor, &vp);
    // A renderer in a sorting group takes the group's order and depth; inside
    // the group its own order and depth decide.
    struct Item {
        Renderer* r;
        int groupOrder;
        float groupDepth;
        size_t group;  ///< the first draw index of its group: ties break in scene order
        int order;
        float depth;
        size_t seq;
    };
    std::vector<Item> items;
    const glm::mat4 view = cam.WorldToView();
    size_t seq = 0;
    std::unordered_map<const SortingGroup*, size_t> groups;
    for (auto* r : Renderer::All()) {
        if (!r->Owner() || !cam.SeesLayer(r->Owner()->Layer())) continue;
        const glm::vec3 p = r->GetTransform()->Position();
        const float depth = (view * glm::vec4(p, 1)).z;
        if (const SortingGroup* g = SortingGroup::Of(r->Owner())) {
            const float groupDepth = (view * glm::vec4(g->GetTransform()->Position(), 1)).z;
            // emplace leaves an existing entry alone, so the group keeps the draw index of the
            // first of its renderers this camera sees. If A and C share a group and B stands
            // alone, with indices 0, 2 and 1, their group keys are 0, 0 and 1: at equal order and
            // depth C is drawn right after A and before B.
            const size_t group = groups.emplace(g, seq).first->second;
            items.push_back({r, g->sortingOrder, groupDepth, group, r->sortingOrder, depth, seq++});
        } else {
            // A lone renderer acts as a group of one, its own index serving as a group key no
            // other item has.
            items.push_back({r, r->sortingOrder, depth, seq, r->sortingOrder, depth, seq});
            ++seq;
        }
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.groupOrder != b.groupOrder) return a.groupOrder < b.groupOrder;
        if (a.groupDepth != b.groupDepth) return a.groupDepth > b.groupDepth;  // far first
        if (a.group != b.group) return a.group < b.group;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
    DrawContext ctx(device, cam.WorldToPixels(w, h), &cam);
    for (const auto& it : items) it.r->Draw(ctx);
    device.SetClip(nullptr);
    for (auto* pass : passes_) pass->DrawForCamera(device, cam);
}

void RenderSystem::DrawTargets() {
    // Cameras that draw into pictures go first, so the screen shows this frame's.
    std::vector<Camera*> cams;
    for (auto* c : Camera::AllCameras())
        if (c->IsActiveAndEnabled() && c->TargetTexture()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (auto* cam : cams) {
        Texture* tex = cam->TargetTexture();
        // One device serves the texture cameras in turn, so each picture has to be read back
        // before the next camera resizes and clears it.
        if (!textureDevice_)
            textureDevice_ = RenderDevice::CreateOffscreen(tex->Width(), tex->Height());
        else
            textureDevice_->Resize(tex->Width(), tex->Height());
        textureDevice_->Clear(Color::Clear());
        DrawCamera(*textureDevice_, *cam);
        tex->Replace(textureDevice_->ReadPixels());
    }
}

void RenderSystem::DrawScene(RenderDevice& device) {
    DrawTargets();
    device.SetClip(nullptr);
    std::vector<Camera*> cams;
    for (auto* c : Camera::AllCameras())
        if (c->IsActiveAndEnabled() && !c->TargetTexture()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // What no camera covers is black; skip that when the first camera clears it all.
    const bool covered = !cams.empty() && cams.front()->clearFlags == CameraClearFlags::SolidColor &&
                         cams.front()->rect == glm::vec4(0, 0, 1, 1);
    if (!covered) device.Clear(Color::Black());
    for (auto* cam : cams) DrawCamera(device, *cam);
    device.SetClip(nullptr);
    for (auto* pass : passes_) pass->DrawOverlay(device);
    device.EndFrame();
    ++frames_;
}

Bitmap RenderSystem::RenderOffscreen() {
    return RenderOffscreen(Screen::width(), Screen::height());
}

Bitmap RenderSystem::RenderOffscreen(int width, int height) {
    if (!offscreen_)
        offscreen_ = RenderDevice::CreateOffscreen(width, height);
    else
        offscreen_->Resize(width, height);
    if (!offscreen_) return {};
    const int sw = Screen::width(), sh = Screen::height();
    // Screen takes the picture's size while the scene is drawn and gets its old one back below, or
    // the program would go on with the size of a screenshot.
    Screen::SetSize(width, height);
    DrawScene(*offscreen_);
    Screen::SetSize(sw, sh);
    return offscreen_->ReadPixels();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file) {
    Bitmap img;
    if (target_ && target_->DrawsGeometry()) {
        // Screenshots come from the CPU rasteriser wherever the window draws,
        // so they match a headless run's to the pixel.
        img = RenderOffscreen(target_->Width(), target_->Height());
    } else if (target_) {
        // The window's last frame may be gone after present; draw it again.
        DrawScene(*target_);
        img = target_->ReadPixels();
    } else {
        img = RenderOffscreen();
    }
    if (!img.SavePng(file)) return false;
    Log::Info("Screenshot written to {}", file.string());
    return true;
}

}  // namespace eng
