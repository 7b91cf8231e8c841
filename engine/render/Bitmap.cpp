/*
 * Holds pictures as rows of 8-bit RGBA pixels and moves them to and from PNG, halves them and
 * compares them. SDL decodes and encodes, while the pixels live in a plain vector and the standard
 * library writes the file. Loading reserves room before decoding, and the reservation then travels
 * with the picture.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/content/PictureLimits.h"
#include "engine/log/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace eng {

// LoadPng copies rows and SavePng lends the pixels to SDL at four bytes each, so padding in
// Color32 would break both.
static_assert(sizeof(Color32) == 4);

// Clamps first, then rounds to nearest: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
Color32 Color32::From(const Color& c) {
    auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Bitmap::Bitmap(int width, int height, Color32 fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

// Takes the pixels only if their count matches the size; otherwise the members keep their
// defaults.
Bitmap::Bitmap(int width, int height, std::vector<Color32> pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
}

std::optional<Bitmap> Bitmap::LoadPng(const std::filesystem::path& file) {
    auto budget = ReservePicture(file);
    if (!budget) return {};
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) {
        Log::Error("Picture {} could not be read: {}", file.string(), IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return std::nullopt;
    Bitmap img(s->w, s->h);
    SDL_LockSurface(s);
    // Copied row by row because SDL may pad rows: pitch can exceed the width times 4.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&img.At(0, y), static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    img.budget_ = std::move(budget);
    return img;
}

namespace {
/// An SDL stream that collects what is written into bytes, so the file itself
/// is written (and its errors seen) by the standard library.
SDL_RWops* ByteSink(std::vector<char>& bytes) {
    // The stream holds only a pointer to bytes, so the vector must outlive it. Writes append and
    // seek moves nothing, which suits an encoder that writes front to back.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* r) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<char>*>(r->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* r, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<char>*>(r->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* p, size_t size, size_t n) -> size_t {
        auto* out = static_cast<std::vector<char>*>(r->hidden.unknown.data1);
        out->insert(out->end(), static_cast<const char*>(p), static_cast<const char*>(p) + size * n);
        return n;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}
}  // namespace

// Encodes fully in memory before opening the file, so a failed encode leaves an existing picture
// untouched.
bool Bitmap::SavePng(const std::filesystem::path& file) const {
    if (Empty()) return false;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The surface borrows pixels_ without owning them; freeing it leaves them alone, and encoding
    // only reads them, hence the const_cast.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels_.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    std::vector<char> bytes;
    SDL_RWops* sink = ByteSink(bytes);
    // The final 1 hands the sink to SDL_image to close, so it is not freed here.
    const bool encoded = sink && IMG_SavePNG_RW(s, sink, 1) == 0;
    SDL_FreeSurface(s);
    if (!encoded) {
        Log::Error("Picture {} could not be encoded: {}", file.string(), IMG_GetError());
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check must follow it to catch a late disk
    // error.
    out.close();
    if (!out) {
        Log::Error("Picture {} could not be written (a full disk or an unwritable place?)", file.string());
        return false;
    }
    return true;
}

// Turns each 2x2 block into one pixel. An odd last row or column is dropped: 5x3 becomes 2x1.
Bitmap Bitmap::Downsampled2x() const {
    Bitmap out(width_ / 2, height_ / 2);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            const Color32* p[4] = {&At(2 * x, 2 * y), &At(2 * x + 1, 2 * y), &At(2 * x, 2 * y + 1),
                                   &At(2 * x + 1, 2 * y + 1)};
            // Most of a drawing is clear or flat: four alike average to themselves.
            if (*p[0] == *p[1] && *p[0] == *p[2] && *p[0] == *p[3]) {
                if (p[0]->a != 0) out.At(x, y) = *p[0];
                continue;
            }
            // Average premultiplied so transparent neighbours do not darken edges.
            int a = 0, r = 0, g = 0, b = 0;
            // Colours are weighted by alpha. One opaque red pixel beside three clear ones sums to
            // a = 255 and r = 65025, giving alpha 63 and red still 255.
            for (auto* q : p) {
                a += q->a;
                r += q->r * q->a;
                g += q->g * q->a;
                b += q->b * q->a;
            }
            Color32& o = out.At(x, y);
            o.a = static_cast<uint8_t>(a / 4);
            if (a > 0) {
                o.r = static_cast<uint8_t>(r / a);
                o.g = static_cast<uint8_t>(g / a);
                o.b = static_cast<uint8_t>(b / a);
            } else {
                o.r = o.g = o.b = 0;
            }
        }
    return out;
}

// Returns the share of pixels in which some channel differs by more than threshold. With threshold
// 10, one pixel of four off by 12 gives 0.25, while a gap of exactly 10 does not count. Different
// sizes or empty pictures give 1.0, which also avoids dividing by zero.
double Bitmap::Difference(const Bitmap& a, const Bitmap& b, int threshold) {
    if (a.width_ != b.width_ || a.height_ != b.height_ || a.Empty()) return 1.0;
    size_t off = 0;
    for (size_t i = 0; i < a.pixels_.size(); ++i) {
        const Color32 &p = a.pixels_[i], &q = b.pixels_[i];
        const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        if (d > threshold) ++off;
    }
    return static_cast<double>(off) / static_cast<double>(a.pixels_.size());
}

}  // namespace eng
