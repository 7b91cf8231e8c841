/*
 * Decodes picture files into byte masks that keep just the alpha channel, and resamples such
 * masks. A load reserves budget first and hands it to the finished mask, so the share is held as
 * long as that mask or a copy lives. Failures are returned as null.
 */
#include "engine/terrain/AlphaMask.h"

#include "engine/content/PictureLimits.h"
#include "engine/log/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace eng {

AlphaMask::AlphaMask(int width, int height, std::uint8_t fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

std::shared_ptr<AlphaMask> AlphaMask::LoadFile(const std::filesystem::path& file, Resources&) {
    auto budget = ReservePicture(file);
    if (!budget) return {};
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) {
        Log::Error("{}: cannot read the picture ({})", file.string(), IMG_GetError());
        return nullptr;
    }
    // Whatever format the file had, RGBA32 puts alpha in the fourth byte of each pixel, which the
    // copy loop relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
        Log::Error("{}: cannot convert the picture ({})", file.string(), SDL_GetError());
        return nullptr;
    }
    auto mask = std::make_shared<AlphaMask>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows advance by pitch, since a surface row may be padded beyond its pixels.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) mask->Set(x, y, row[x * 4 + 3]);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    mask->budget_ = std::move(budget);
    return mask;
}

// Samples at pixel centres: halving a width of 4 reads columns 1 and 3. An empty source yields a
// mask filled with 0.
AlphaMask AlphaMask::Resized(int width, int height) const {
    AlphaMask out(width, height);
    if (Empty() || out.Empty()) return out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.Set(x, y,
                    At(static_cast<int>((x + 0.5f) * width_ / width), static_cast<int>((y + 0.5f) * height_ / height)));
    return out;
}

}  // namespace eng
