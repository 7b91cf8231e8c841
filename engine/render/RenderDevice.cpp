#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"

namespace eng {

struct RenderDevice::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    struct Upload {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        bool smooth = true;
        int lastUsed = 0;
    };
    std::unordered_map<uint64_t, Upload> uploads;
    std::vector<SDL_Vertex> scratch;
    int frame = 0;

    void DropUploads() {
        for (auto& [k, u] : uploads) SDL_DestroyTexture(u.texture);
        uploads.clear();
    }
    ~Impl() {
        DropUploads();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    SDL_Texture* Get(const Texture& t) {
        auto& u = uploads[t.Serial()];
        u.lastUsed = frame;
        const Bitmap& img = t.Pixels();
        if (u.texture) {
            int w = 0, h = 0;
            SDL_QueryTexture(u.texture, nullptr, nullptr, &w, &h);
            if (w != img.Width() || h != img.Height()) {
                SDL_DestroyTexture(u.texture);
                u.texture = nullptr;
            }
        }
        if (!u.texture) {
            if (img.Empty()) return nullptr;
            u.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.Width(), img.Height());
            if (!u.texture) return nullptr;
            SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(u.texture, t.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            u.smooth = t.smooth;
            u.version = 0;
        }
        if (u.version != t.Version()) {
            SDL_UpdateTexture(u.texture, nullptr, img.Data(), img.Width() * 4);
            u.version = t.Version();
        }
        if (u.smooth != t.smooth) {
            SDL_SetTextureScaleMode(u.texture, t.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            u.smooth = t.smooth;
        }
        return u.texture;
    }
};

RenderDevice::RenderDevice() : impl_(std::make_unique<Impl>()) {}
RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->Resize(width, height);
    if (!d->impl_->renderer) return nullptr;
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
    SDL_SetRenderDrawBlendMode(d->impl_->renderer, SDL_BLENDMODE_BLEND);
    return d;
}

int RenderDevice::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}
int RenderDevice::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}
bool RenderDevice::Offscreen() const { return impl_->window == nullptr; }

void RenderDevice::Resize(int width, int height) {
    if (impl_->window) return;
    if (impl_->surface && impl_->surface->w == width && impl_->surface->h == height) return;
    impl_->DropUploads();
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
    impl_->renderer = nullptr;
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl_->surface) {
        Log::Error("No offscreen surface {}x{}: {}", width, height, SDL_GetError());
        return;
    }
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) {
        Log::Error("No software renderer: {}", SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
}

void RenderDevice::Clear(const Color& c, const PixelRect* area) {
    const Color32 k = Color32::From(c);
    SDL_SetRenderDrawColor(impl_->renderer, k.r, k.g, k.b, k.a);
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
    if (area) {
        SDL_Rect r{area->x, area->y, area->w, area->h};
        SDL_RenderFillRect(impl_->renderer, &r);
    } else {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
        SDL_RenderClear(impl_->renderer);
    }
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
}

void RenderDevice::SetClip(const PixelRect* area) {
    if (!area) {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
        return;
    }
    SDL_Rect r{area->x, area->y, area->w, area->h};
    SDL_RenderSetClipRect(impl_->renderer, &r);
}

void RenderDevice::DrawTriangles(const Vertex2D* v, int count, const Texture* texture) {
    if (count < 3) return;
    SDL_Texture* tex = texture ? impl_->Get(*texture) : nullptr;
    if (texture && !tex) return;
    auto& s = impl_->scratch;
    s.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        s[static_cast<size_t>(i)] = SDL_Vertex{{v[i].position.x, v[i].position.y},
                                               {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                               {v[i].uv.x, v[i].uv.y}};
    }
    SDL_RenderGeometry(impl_->renderer, tex, s.data(), count - count % 3, nullptr, 0);
}

void RenderDevice::Present() {
    if (impl_->window) SDL_RenderPresent(impl_->renderer);
}

Bitmap RenderDevice::ReadPixels() {
    const int w = Width(), h = Height();
    Bitmap img(w, h);
    if (impl_->surface) {
        SDL_RenderFlush(impl_->renderer);
        SDL_LockSurface(impl_->surface);
        for (int y = 0; y < h; ++y)
            std::memcpy(&img.At(0, y), static_cast<const uint8_t*>(impl_->surface->pixels) + y * impl_->surface->pitch,
                        static_cast<size_t>(w) * 4);
        SDL_UnlockSurface(impl_->surface);
    } else {
        SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.Data(), w * 4);
    }
    return img;
}

void RenderDevice::EndFrame() {
    ++impl_->frame;
    if (impl_->frame % 120 != 0) return;
    for (auto it = impl_->uploads.begin(); it != impl_->uploads.end();) {
        if (impl_->frame - it->second.lastUsed > 120) {
            SDL_DestroyTexture(it->second.texture);
            it = impl_->uploads.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
