#include "engine/render/Texture.h"

#include <atomic>

#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/VectorDrawing.h"

namespace eng {

namespace {
std::atomic<uint64_t> g_serial{1};
}

Texture::Texture(Bitmap image) : image_(std::move(image)), serial_(g_serial++) {}

// A frame still to be drawn may draw from the pixels as they are now.
Texture::~Texture() {
    RenderDevice::PicturesChanging(image_);
}

Bitmap& Texture::EditPixels() {
    RenderDevice::PicturesChanging(image_);
    ++version_;
    return image_;
}

void Texture::Replace(Bitmap image) {
    RenderDevice::PicturesChanging(image_);
    image_ = std::move(image);
    ++version_;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, Resources&) {
    if (file.extension() == ".json") {
        auto img = VectorDrawing::RasteriseFile(file);
        if (!img) return nullptr;
        return std::make_shared<Texture>(std::move(*img));
    }
    auto img = Bitmap::LoadPng(file);
    if (!img) return nullptr;
    return std::make_shared<Texture>(std::move(*img));
}

}  // namespace eng
