#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Color.h"

namespace eng {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 From(const Color& c);
    bool operator==(const Color32&) const = default;
};

/// RGBA pixels, 8 bits a channel, rows top to bottom.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color32 fill = {0, 0, 0, 0});
    /// Takes pixels already made (width times height of them, rows top to bottom); none if the count is wrong.
    Bitmap(int width, int height, std::vector<Color32> pixels);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    Color32& At(int x, int y) {
        return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    }
    const Color32& At(int x, int y) const {
        return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    }
    Color32* Data() { return pixels_.data(); }
    const Color32* Data() const { return pixels_.data(); }

    static std::optional<Bitmap> LoadPng(const std::filesystem::path& file);
    bool SavePng(const std::filesystem::path& file) const;
    /// Half size, each pixel the mean of four (smooth edges after drawing big).
    Bitmap Downsampled2x() const;

    /// How far two pictures are apart: the share of pixels whose largest
    /// channel difference exceeds the threshold (0 to 1); 1 if sizes differ.
    static double Difference(const Bitmap& a, const Bitmap& b, int threshold = 24);

private:
    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
    /// A decoded file's share of the picture budget, given back with the last copy.
    std::shared_ptr<const void> budget_;
};

}  // namespace eng
