#include "engine/content/PictureLimits.h"

#include <cstdint>
#include <fstream>
#include <string_view>

#include "engine/log/Log.h"

namespace eng {

bool PictureWithinLimits(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return true;
    constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::char_traits<char>::compare(reinterpret_cast<const char*>(head), reinterpret_cast<const char*>(kSignature),
                                        8) != 0)
        return true;
    auto be32 = [&](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w <= static_cast<std::uint32_t>(kMaxPictureSide) && h <= static_cast<std::uint32_t>(kMaxPictureSide) &&
        static_cast<long long>(w) * h <= kMaxPicturePixels)
        return true;
    Log::Error("Picture {} declares {}x{} pixels, more than the game decodes ({} a side, {} in all); not loaded",
               file.string(), w, h, kMaxPictureSide, kMaxPicturePixels);
    return false;
}

}  // namespace eng
