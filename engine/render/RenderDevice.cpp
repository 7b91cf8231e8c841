#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// The bars beside a letterboxed picture: the night of the play screen's backdrop.
constexpr Color32 kBar{17, 19, 36, 255};

// A frame that differs from the last over more than this share of the picture is drawn whole.
constexpr double kRedrawWhole = 0.6;

// Uploads not drawn for this many frames are let go (a closed screen's pictures).
constexpr uint64_t kTextureIdleFrames = 180;

// A graphics card shows up as a device node; without one an "accelerated"
// renderer is a software GL that costs more than our own rasteriser.
bool HasGraphicsDevice() {
#if defined(__linux__)
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().starts_with("renderD")) return true;
    return false;
#else
    return true;
#endif
}

// GL drivers that rasterise on the CPU while calling themselves accelerated.
bool SoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0) return true;
    if (!(info.flags & SDL_RENDERER_ACCELERATED)) return true;
    const std::string_view name = info.name ? info.name : "";
    if (!name.starts_with("opengl")) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    const unsigned char* s = get(0x1F01);  // GL_RENDERER
    const std::string_view gl = s ? reinterpret_cast<const char*>(s) : "";
    return gl.find("llvmpipe") != std::string_view::npos || gl.find("softpipe") != std::string_view::npos ||
           gl.find("swrast") != std::string_view::npos || gl.find("Software") != std::string_view::npos;
}

// Which way a window draws: "cpu" or "gpu" forces one (a broken driver, a
// comparison); anything else picks by the machine.
std::string_view RenderChoice() {
    const char* v = std::getenv("RH_RENDER");
    return v ? std::string_view(v) : std::string_view();
}

}  // namespace

// Two ways to draw. The CPU rasteriser draws triangles into a picture: it
// serves screenshots, headless runs and windows on machines without a
// graphics card (the picture is copied to the window's surface). Where SDL
// has an accelerated renderer, triangles go to it instead, batched by
// texture, with textures uploaded once and kept while they are drawn.
//
// On the CPU a frame is kept as a list of what it drew; a frame that starts by
// clearing the whole picture is compared with the one before and drawn only
// where the two differ (most of a screen stands still), and only those parts
// go to the window.
namespace {
// The devices of this thread that keep frames, told when a picture they will draw from changes.
thread_local std::vector<RenderDevice::Impl*> t_keeping;
}  // namespace

struct RenderDevice::Impl {
    Bitmap target;
    SoftRaster raster{target};
    DrawList pending, shown;           ///< the frame being recorded, and the one the picture holds
    std::unique_ptr<DrawBands> bands;  ///< for big pictures drawn whole
    bool shownValid = false;           ///< the picture is exactly what shown draws
    DirtyArea redraw;                  ///< scratch: where this frame differs
    DirtyArea unpresented;             ///< what the window has not been sent yet
    bool presentAll = true;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  ///< set on the geometry path only
    SDL_Surface* surface = nullptr;    ///< the stand-in renderer's picture
    bool geometry = false;
    PixelRect viewport;  ///< the picture within the window's pixels
    SDL_Surface* presentedTo = nullptr;
    int outW = 0, outH = 0;

    struct Upload {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
        int w = 0, h = 0;
        bool smooth = false;
    };
    std::unordered_map<uint64_t, Upload> uploads;
    uint64_t frame = 0;
    std::vector<Vertex2D> batch;
    const Texture* batchTexture = nullptr;
    SDL_Texture* batchSdl = nullptr;
    std::vector<int> indices;

    Impl() { t_keeping.push_back(this); }
    ~Impl() {
        std::erase(t_keeping, this);
        for (auto& [serial, u] : uploads) SDL_DestroyTexture(u.texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // The portrait picture, as large as fits the window, centred.
    void FitWindow() {
        if (!window) return;
        int ow = 0, oh = 0;
        if (geometry)
            SDL_GetRendererOutputSize(renderer, &ow, &oh);
        else
            SDL_GetWindowSizeInPixels(window, &ow, &oh);
        ow = std::max(1, ow);
        oh = std::max(1, oh);
        if (ow == outW && oh == outH && (geometry || target.Width() == viewport.w)) return;
        outW = ow;
        outH = oh;
        int w = ow, h = oh;
        const float aspect = static_cast<float>(ow) / static_cast<float>(oh);
        if (aspect > kMaxAspect) w = std::max(1, static_cast<int>(std::lround(static_cast<float>(oh) * kMaxAspect)));
        if (aspect < kMinAspect) h = std::max(1, static_cast<int>(std::lround(static_cast<float>(ow) / kMinAspect)));
        viewport = {(ow - w) / 2, (oh - h) / 2, w, h};
        if (geometry) {
            Flush();
            const SDL_Rect v{viewport.x, viewport.y, w, h};
            SDL_RenderSetViewport(renderer, &v);
        } else if (w != target.Width() || h != target.Height()) {
            NewTarget(w, h);
        }
    }

    // A new picture: what was drawn before is gone.
    void NewTarget(int w, int h) {
        target = Bitmap(w, h);
        pending.Reset(w, h);
        shownValid = false;
        presentAll = true;
    }

    DrawList& Record() {
        if (pending.Empty() && (pending.Width() != target.Width() || pending.Height() != target.Height()))
            pending.Reset(target.Width(), target.Height());
        return pending;
    }

    void DrawWhole() {
        const int threads = DrawBands::ThreadsFor(target.Width(), target.Height());
        if (threads <= 1) {
            pending.Draw(raster, nullptr);
            return;
        }
        if (!bands || bands->Threads() != threads) bands = std::make_unique<DrawBands>(threads);
        bands->Draw(pending, target);
    }

    // Draws the recorded frame: where it differs from the last, or whole.
    void DrawPending() {
        if (pending.Empty()) return;
        const int w = target.Width(), h = target.Height();
        if (unpresented.Width() != w || unpresented.Height() != h) {
            unpresented.Reset(w, h);
            presentAll = true;
        }
        const bool whole = pending.Whole();
        if (whole && shownValid && shown.Width() == w && shown.Height() == h) {
            redraw.Reset(w, h);
            DrawList::Differences(shown, pending, redraw);
            // Past most of the picture, box by box costs more than drawing it all.
            if (redraw.Share() > kRedrawWhole) {
                DrawWhole();
                presentAll = true;
            } else {
                for (const PixelRect& box : redraw.Boxes()) {
                    pending.Draw(raster, &box);
                    unpresented.Add(box);
                }
            }
        } else {
            DrawWhole();
            presentAll = true;
        }
        shownValid = whole;
        std::swap(shown, pending);
        pending.Reset(w, h);
    }

    void Forget() {
        shownValid = false;
        presentAll = true;
    }

    // The bars either side of (or above and below) the picture.
    std::vector<SDL_Rect> Bars() const {
        std::vector<SDL_Rect> bars;
        const PixelRect& v = viewport;
        if (v.x > 0) bars.push_back({0, 0, v.x, outH});
        if (v.x + v.w < outW) bars.push_back({v.x + v.w, 0, outW - v.x - v.w, outH});
        if (v.y > 0) bars.push_back({0, 0, outW, v.y});
        if (v.y + v.h < outH) bars.push_back({0, v.y + v.h, outW, outH - v.y - v.h});
        return bars;
    }

    SDL_Texture* Uploaded(const Texture& t) {
        auto& u = uploads[t.Serial()];
        u.lastFrame = frame;
        if (u.texture && u.version == t.Version() && u.w == t.Width() && u.h == t.Height() && u.smooth == t.smooth)
            return u.texture;
        if (u.texture && (u.w != t.Width() || u.h != t.Height())) {
            SDL_DestroyTexture(u.texture);
            u.texture = nullptr;
        }
        if (!u.texture) {
            u.texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.Width(), t.Height());
            if (!u.texture) {
                Log::Warning("A picture of {}x{} could not be uploaded: {}", t.Width(), t.Height(), SDL_GetError());
                uploads.erase(t.Serial());
                return nullptr;
            }
            SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_UpdateTexture(u.texture, nullptr, t.Pixels().Data(), t.Width() * 4);
        SDL_SetTextureScaleMode(u.texture, t.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        u.version = t.Version();
        u.w = t.Width();
        u.h = t.Height();
        u.smooth = t.smooth;
        return u.texture;
    }

    void Flush() {
        if (batch.empty()) return;
        const auto* base = reinterpret_cast<const std::byte*>(batch.data());
        const int stride = static_cast<int>(sizeof(Vertex2D));
        SDL_RenderGeometryRaw(renderer, batchSdl, reinterpret_cast<const float*>(base + offsetof(Vertex2D, position)),
                              stride, reinterpret_cast<const SDL_Color*>(base + offsetof(Vertex2D, color)), stride,
                              reinterpret_cast<const float*>(base + offsetof(Vertex2D, uv)), stride,
                              static_cast<int>(batch.size()), nullptr, 0, 0);
        batch.clear();
    }

    void Triangles(const Vertex2D* v, int count, const Texture* t) {
        if (t && t->Pixels().Empty()) return;
        if (t != batchTexture || (t && uploads.find(t->Serial()) == uploads.end())) {
            Flush();
            batchTexture = t;
            batchSdl = t ? Uploaded(*t) : nullptr;
            if (t && !batchSdl) {
                batchTexture = nullptr;
                return;
            }
        } else if (t) {
            // The same picture may have changed since the batch began.
            auto& u = uploads[t->Serial()];
            if (u.version != t->Version()) {
                Flush();
                batchSdl = Uploaded(*t);
            }
            u.lastFrame = frame;
        }
        batch.insert(batch.end(), v, v + (count / 3) * 3);
    }

    void EndFrame() {
        ++frame;
        for (auto it = uploads.begin(); it != uploads.end();) {
            if (frame - it->second.lastFrame > kTextureIdleFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = uploads.erase(it);
            } else {
                ++it;
            }
        }
    }
};

static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours go to SDL as they are");

RenderDevice::RenderDevice() : impl_(std::make_unique<Impl>()) {}
RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->Resize(width, height);
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateGeometryOffscreen(int width, int height) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    auto& i = *d->impl_;
    i.surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (i.surface) i.renderer = SDL_CreateSoftwareRenderer(i.surface);
    if (!i.renderer) {
        Log::Error("No software renderer for an offscreen picture: {}", SDL_GetError());
        return nullptr;
    }
    i.geometry = true;
    SDL_SetRenderDrawBlendMode(i.renderer, SDL_BLENDMODE_BLEND);
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(void* sdlWindow, bool vsync) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    auto& i = *d->impl_;
    i.window = static_cast<SDL_Window*>(sdlWindow);
    const std::string_view choice = RenderChoice();
    const bool gpu = choice == "gpu" || (choice != "cpu" && HasGraphicsDevice());
    if (gpu) {
        i.renderer =
            SDL_CreateRenderer(i.window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (i.renderer && choice != "gpu" && SoftwareGl(i.renderer)) {
            Log::Info("The accelerated renderer draws on the CPU here; using our own rasteriser");
            SDL_DestroyRenderer(i.renderer);
            i.renderer = nullptr;
        }
    }
    if (i.renderer) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(i.renderer, &info);
        i.geometry = true;
        SDL_SetRenderDrawBlendMode(i.renderer, SDL_BLENDMODE_BLEND);
        Log::Info("The window draws through the accelerated renderer ({})", info.name ? info.name : "?");
        return d;
    }
    // The surface must be the window system's own shared image, not a
    // texture of a GL renderer SDL would open for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(i.window)) {
        Log::Error("No surface for the window: {}", SDL_GetError());
        return nullptr;
    }
    if (choice == "cpu")
        Log::Info("The window draws with the CPU rasteriser (asked for)");
    else
        Log::Info("No graphics card: the window draws with the CPU rasteriser");
    i.FitWindow();
    return d;
}

int RenderDevice::Width() const {
    if (impl_->geometry && !impl_->window) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
        return w;
    }
    impl_->FitWindow();
    return impl_->geometry ? impl_->viewport.w : impl_->target.Width();
}
int RenderDevice::Height() const {
    if (impl_->geometry && !impl_->window) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
        return h;
    }
    impl_->FitWindow();
    return impl_->geometry ? impl_->viewport.h : impl_->target.Height();
}

PixelRect RenderDevice::Viewport() const {
    if (!impl_->window) return {0, 0, Width(), Height()};
    impl_->FitWindow();
    return impl_->viewport;
}
bool RenderDevice::Offscreen() const {
    return impl_->window == nullptr;
}
bool RenderDevice::DrawsGeometry() const {
    return impl_->geometry;
}

void RenderDevice::Resize(int width, int height) {
    auto& i = *impl_;
    if (i.window) return;
    width = std::max(1, width);
    height = std::max(1, height);
    if (i.geometry) {
        if (i.surface->w == width && i.surface->h == height) return;
        i.Flush();
        for (auto& [serial, u] : i.uploads) SDL_DestroyTexture(u.texture);
        i.uploads.clear();
        i.batchTexture = nullptr;
        SDL_DestroyRenderer(i.renderer);
        SDL_FreeSurface(i.surface);
        i.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        i.renderer = i.surface ? SDL_CreateSoftwareRenderer(i.surface) : nullptr;
        if (i.renderer) SDL_SetRenderDrawBlendMode(i.renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    if (i.target.Width() == width && i.target.Height() == height) return;
    i.NewTarget(width, height);
}

void RenderDevice::Clear(const Color& c, const PixelRect* area) {
    auto& i = *impl_;
    if (!i.geometry) {
        i.Record().Clear(Color32::From(c), area);
        return;
    }
    i.Flush();
    // A clear replaces what is there and ignores the clip, as the rasteriser's does.
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(i.renderer);
    if (clipped) SDL_RenderGetClipRect(i.renderer, &clip);
    SDL_RenderSetClipRect(i.renderer, nullptr);
    const Color32 k = Color32::From(c);
    SDL_SetRenderDrawBlendMode(i.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(i.renderer, k.r, k.g, k.b, k.a);
    if (area) {
        const SDL_Rect r{area->x, area->y, area->w, area->h};
        SDL_RenderFillRect(i.renderer, &r);
    } else {
        SDL_RenderFillRect(i.renderer, nullptr);
    }
    SDL_SetRenderDrawBlendMode(i.renderer, SDL_BLENDMODE_BLEND);
    if (clipped) SDL_RenderSetClipRect(i.renderer, &clip);
}

void RenderDevice::SetClip(const PixelRect* area) {
    auto& i = *impl_;
    if (!i.geometry) {
        i.Record().SetClip(area);
        return;
    }
    i.Flush();
    if (area) {
        const SDL_Rect r{area->x, area->y, area->w, area->h};
        SDL_RenderSetClipRect(i.renderer, &r);
    } else {
        SDL_RenderSetClipRect(i.renderer, nullptr);
    }
}

void RenderDevice::DrawTriangles(const Vertex2D* v, int count, const Texture* texture) {
    if (count < 3) return;
    if (impl_->geometry) {
        impl_->Triangles(v, count, texture);
        return;
    }
    if (texture && texture->Pixels().Empty()) return;
    if (texture)
        impl_->Record().Triangles(v, count, &texture->Pixels(), texture->Serial(), texture->Version(), texture->smooth);
    else
        impl_->Record().Triangles(v, count, nullptr, 0, 0, false);
}

void RenderDevice::Blit(const Texture& texture, int x, int y, Color32 tint) {
    auto& i = *impl_;
    if (!i.geometry) {
        if (!texture.Pixels().Empty())
            i.Record().Blit(texture.Pixels(), texture.Serial(), texture.Version(), x, y, tint);
        return;
    }
    if (texture.Pixels().Empty()) return;
    i.Flush();
    i.batchTexture = nullptr;
    i.batchSdl = nullptr;
    SDL_Texture* t = i.Uploaded(texture);
    if (!t) return;
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    const SDL_Rect dst{x, y, texture.Width(), texture.Height()};
    SDL_RenderCopy(i.renderer, t, nullptr, &dst);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
}

void RenderDevice::Present() {
    auto& i = *impl_;
    if (!i.window) return;
    if (i.geometry) {
        i.Flush();
        const auto bars = i.Bars();
        if (!bars.empty()) {
            SDL_RenderSetViewport(i.renderer, nullptr);
            SDL_RenderSetClipRect(i.renderer, nullptr);
            SDL_SetRenderDrawColor(i.renderer, kBar.r, kBar.g, kBar.b, 255);
            SDL_RenderFillRects(i.renderer, bars.data(), static_cast<int>(bars.size()));
            const SDL_Rect v{i.viewport.x, i.viewport.y, i.viewport.w, i.viewport.h};
            SDL_RenderSetViewport(i.renderer, &v);
        }
        SDL_RenderPresent(i.renderer);
        return;
    }
    i.DrawPending();
    SDL_Surface* s = SDL_GetWindowSurface(i.window);
    const PixelRect& v = i.viewport;
    if (!s || s->w != i.outW || s->h != i.outH || v.w != i.target.Width() || v.h != i.target.Height()) return;
    // A new surface holds nothing of ours yet.
    if (s != i.presentedTo) i.presentAll = true;
    i.presentedTo = s;
    std::vector<SDL_Rect> sent;
    if (i.presentAll) {
        sent = i.Bars();
        if (!sent.empty())
            SDL_FillRects(s, sent.data(), static_cast<int>(sent.size()), SDL_MapRGB(s->format, kBar.r, kBar.g, kBar.b));
        sent.push_back({v.x, v.y, v.w, v.h});
    } else {
        for (const PixelRect& b : i.unpresented.Boxes()) sent.push_back({v.x + b.x, v.y + b.y, b.w, b.h});
    }
    i.unpresented.Reset(v.w, v.h);
    i.presentAll = false;
    if (sent.empty()) return;  // nothing changed: the window shows the frame already
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const int bpp = s->format->BytesPerPixel;
    for (const SDL_Rect& r : sent) {
        if (r.x < v.x || r.y < v.y || r.x + r.w > v.x + v.w || r.y + r.h > v.y + v.h) continue;  // a bar
        auto* dst = static_cast<std::byte*>(s->pixels) + static_cast<ptrdiff_t>(r.y) * s->pitch +
                    static_cast<ptrdiff_t>(r.x) * bpp;
        const Color32* src = &i.target.At(r.x - v.x, r.y - v.y);
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGBA32, src, v.w * 4, s->format->format, dst, s->pitch);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_UpdateWindowSurfaceRects(i.window, sent.data(), static_cast<int>(sent.size()));
}

void RenderDevice::Invalidate() {
    impl_->Forget();
}

void RenderDevice::PicturesChanging(const Bitmap& pixels) {
    // Copied: drawing may not add or remove devices, but stay safe if it does.
    const std::vector<Impl*> devices = t_keeping;
    for (Impl* d : devices)
        if (!d->geometry && d->pending.Uses(&pixels)) d->DrawPending();
}

Bitmap RenderDevice::ReadPixels() {
    auto& i = *impl_;
    if (!i.geometry) {
        i.DrawPending();
        return i.target;
    }
    i.Flush();
    Bitmap out(Width(), Height());
    if (SDL_RenderReadPixels(i.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.Data(), out.Width() * 4) != 0)
        Log::Warning("The drawn picture could not be read back: {}", SDL_GetError());
    return out;
}

void RenderDevice::EndFrame() {
    if (!impl_->geometry) {
        impl_->DrawPending();
        return;
    }
    impl_->Flush();
    impl_->EndFrame();
}

}  // namespace eng
