#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Resources.h"

namespace eng {

/// The alpha channel of a picture, row by row from the top, one byte a pixel.
/// Loaded from PNG as a resource; destructible sprites keep their own copy.
class AlphaMask : public Resource {
public:
    AlphaMask() = default;
    AlphaMask(int width, int height, std::uint8_t fill = 0);

    static std::vector<std::string> Extensions() { return {".png"}; }
    static std::shared_ptr<AlphaMask> LoadFile(const std::filesystem::path& file, Resources& from);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    /// Row-major, top row first.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::uint8_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
    }
    void Set(int x, int y, std::uint8_t a) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = a;
    }
    /// The same mask at another size (nearest pixel).
    AlphaMask Resized(int width, int height) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    /// The decoded file's share of the picture budget.
    std::shared_ptr<const void> budget_;
};

}  // namespace eng
