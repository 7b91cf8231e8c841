#include "engine/render/Texture.h"

#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/content/PictureLimits.h"
#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/VectorDrawing.h"

namespace eng {

namespace {
std::atomic<uint64_t> g_serial{1};

/// A PNG's size from its signature and header chunk; none when they are not sound.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24];
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return std::nullopt;
    auto be = [&](int at) {
        return static_cast<std::uint32_t>(head[at]) << 24 | static_cast<std::uint32_t>(head[at + 1]) << 16 |
               static_cast<std::uint32_t>(head[at + 2]) << 8 | head[at + 3];
    };
    const std::uint32_t w = be(16), h = be(20);
    // One over the limits is left to the decoder, which refuses it with a log line.
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
        static_cast<long long>(w) * h > kMaxPicturePixels)
        return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}
}  // namespace

struct Texture::Pending {
    std::mutex mutex;
    std::function<Bitmap()> make;
};

Texture::Texture(Bitmap image) : image_(std::move(image)), serial_(g_serial++) {}

Texture::Texture(int width, int height, std::function<Bitmap()> make)
    : width_(width), height_(height), pending_(std::make_unique<Pending>()), made_(false), serial_(g_serial++) {
    pending_->make = std::move(make);
}

// A frame still to be drawn may draw from the pixels as they are now.
Texture::~Texture() {
    RenderDevice::PicturesChanging(image_);
}

Bitmap& Texture::EditPixels() {
    if (!Made()) Make();
    RenderDevice::PicturesChanging(image_);
    ++version_;
    return image_;
}

void Texture::Replace(Bitmap image) {
    if (!Made()) Make();
    RenderDevice::PicturesChanging(image_);
    image_ = std::move(image);
    ++version_;
}

void Texture::Make() const {
    // Drawing may ask from several threads at once; the pixels are made once.
    std::lock_guard lock(pending_->mutex);
    if (Made()) return;
    image_ = pending_->make();
    pending_->make = nullptr;
    if (image_.Width() != width_ || image_.Height() != height_)
        Log::Warning("Texture: a picture promised {}x{} came as {}x{}", width_, height_, image_.Width(),
                     image_.Height());
    made_.store(true, std::memory_order_release);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, Resources&) {
    if (file.extension() == ".json") {
        std::ifstream in(file);
        if (!in) {
            Log::Error("Drawing {} could not be read", file.string());
            return nullptr;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string source = text.str();
        // Kept already: sized now, read when first drawn (and drawn again then if the file
        // turns out damaged).
        if (const auto size = VectorDrawing::KeptSize(source)) {
            const int w = size->first, h = size->second;
            return std::make_shared<Texture>(w, h, [source = std::move(source), name = file.string(), w, h] {
                auto img = VectorDrawing::Rasterise(source, name);
                return img ? std::move(*img) : Bitmap(w, h);
            });
        }
        auto img = VectorDrawing::Rasterise(source, file.string());
        if (!img) return nullptr;
        return std::make_shared<Texture>(std::move(*img));
    }
    // A PNG is sized from its header and decoded when first drawn: a start that draws
    // nothing (or little) neither decodes it nor opens the PNG library.
    if (const auto size = PngSize(file)) {
        const int w = size->first, h = size->second;
        return std::make_shared<Texture>(w, h, [path = file, w, h] {
            auto img = Bitmap::LoadPng(path);
            return img ? std::move(*img) : Bitmap(w, h);
        });
    }
    auto img = Bitmap::LoadPng(file);
    if (!img) return nullptr;
    return std::make_shared<Texture>(std::move(*img));
}

}  // namespace eng
