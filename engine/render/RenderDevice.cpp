#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/Texture.h"

namespace eng {

// Every backend draws with the same CPU rasteriser into a picture; a window
// only shows that picture. Screenshots and the window so agree to the pixel.
struct RenderDevice::Impl {
    Bitmap target;
    SoftRaster raster{target};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;
    int frameW = 0, frameH = 0;
    PixelRect viewport;

    ~Impl() {
        if (frame) SDL_DestroyTexture(frame);
        if (renderer) SDL_DestroyRenderer(renderer);
    }
    void FitWindow() {
        if (!renderer) return;
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        ow = std::max(1, ow);
        oh = std::max(1, oh);
        int w = ow, h = oh;
        const float aspect = static_cast<float>(ow) / static_cast<float>(oh);
        if (aspect > kMaxAspect) w = std::max(1, static_cast<int>(std::lround(static_cast<float>(oh) * kMaxAspect)));
        if (aspect < kMinAspect) h = std::max(1, static_cast<int>(std::lround(static_cast<float>(ow) / kMinAspect)));
        viewport = {(ow - w) / 2, (oh - h) / 2, w, h};
        if (w != target.Width() || h != target.Height()) target = Bitmap(w, h);
    }
};

RenderDevice::RenderDevice() : impl_(std::make_unique<Impl>()) {}
RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->Resize(width, height);
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(void* sdlWindow, bool vsync) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    auto* win = static_cast<SDL_Window*>(sdlWindow);
    d->impl_->window = win;
    d->impl_->renderer = SDL_CreateRenderer(win, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!d->impl_->renderer) d->impl_->renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!d->impl_->renderer) {
        Log::Error("No renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    d->impl_->FitWindow();
    return d;
}

int RenderDevice::Width() const {
    impl_->FitWindow();
    return impl_->target.Width();
}
int RenderDevice::Height() const {
    impl_->FitWindow();
    return impl_->target.Height();
}
PixelRect RenderDevice::Viewport() const {
    impl_->FitWindow();
    if (!impl_->window) return {0, 0, impl_->target.Width(), impl_->target.Height()};
    return impl_->viewport;
}

bool RenderDevice::Offscreen() const {
    return impl_->window == nullptr;
}

void RenderDevice::Resize(int width, int height) {
    if (impl_->window) return;
    if (impl_->target.Width() == width && impl_->target.Height() == height) return;
    impl_->target = Bitmap(std::max(1, width), std::max(1, height));
}

void RenderDevice::Clear(const Color& c, const PixelRect* area) {
    impl_->raster.Clear(Color32::From(c), area);
}

void RenderDevice::SetClip(const PixelRect* area) {
    impl_->raster.SetClip(area);
}

void RenderDevice::DrawTriangles(const Vertex2D* v, int count, const Texture* texture) {
    if (count < 3) return;
    impl_->raster.Triangles(v, count, texture ? &texture->Pixels() : nullptr, texture ? texture->smooth : false);
}

void RenderDevice::Blit(const Texture& texture, int x, int y, Color32 tint) {
    impl_->raster.Blit(texture.Pixels(), x, y, tint);
}

void RenderDevice::Present() {
    auto& i = *impl_;
    if (!i.renderer) return;
    const int w = i.target.Width(), h = i.target.Height();
    if (!i.frame || i.frameW != w || i.frameH != h) {
        if (i.frame) SDL_DestroyTexture(i.frame);
        i.frame = SDL_CreateTexture(i.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        i.frameW = w;
        i.frameH = h;
        if (!i.frame) return;
    }
    SDL_UpdateTexture(i.frame, nullptr, i.target.Data(), w * 4);
    // The bars beside a letterboxed picture: the night of the play screen's backdrop.
    SDL_SetRenderDrawColor(i.renderer, 17, 19, 36, 255);
    SDL_RenderClear(i.renderer);
    const SDL_Rect dst{i.viewport.x, i.viewport.y, w, h};
    SDL_RenderCopy(i.renderer, i.frame, nullptr, &dst);
    SDL_RenderPresent(i.renderer);
}

Bitmap RenderDevice::ReadPixels() {
    return impl_->target;
}

void RenderDevice::EndFrame() {}

}  // namespace eng
