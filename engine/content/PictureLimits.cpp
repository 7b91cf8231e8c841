/*
 * Keeps decoded pictures from filling memory by judging a PNG on its header, before a decoder
 * runs. One atomic counter holds the bytes reserved: a reservation adds to it, and dropping the
 * last copy of the token subtracts the same amount. A file whose header cannot be read as PNG
 * passes both checks uncounted.
 */
#include "engine/content/PictureLimits.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string_view>

#include "engine/log/Log.h"

namespace eng {

namespace {

std::atomic<long long> g_inUse{0};

/// The PNG's declared size; false when the file is no PNG.
bool DeclaredSize(const std::filesystem::path& file, std::uint32_t& w, std::uint32_t& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::char_traits<char>::compare(reinterpret_cast<const char*>(head), reinterpret_cast<const char*>(kSignature),
                                        8) != 0)
        return false;
    auto be32 = [&](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    // PNG stores width and height as big-endian 32-bit numbers at bytes 16 and 20, so the 24 bytes
    // read are just enough.
    w = be32(16);
    h = be32(20);
    return true;
}

}  // namespace

long long PictureBytesInUse() {
    return g_inUse.load();
}

std::shared_ptr<const void> ReservePicture(const std::filesystem::path& file) {
    std::uint32_t w = 0, h = 0;
    // This token is not null, since null is how a refusal is told.
    if (!DeclaredSize(file, w, h)) return std::make_shared<int>(0);
    if (!PictureWithinLimits(file)) return nullptr;
    // The limits checked above keep this product small: 4096 x 4096 x 4 is 64 MB.
    const long long bytes = static_cast<long long>(w) * h * 4;
    // Adding before comparing means two threads cannot both fit into the same last free bytes; the
    // one that overruns takes its share back.
    const long long before = g_inUse.fetch_add(bytes);
    if (before + bytes > kPictureBudgetBytes) {
        g_inUse.fetch_sub(bytes);
        Log::Error("Picture {} ({}x{}) would take the pictures held past {} MB; not loaded", file.string(), w, h,
                   kPictureBudgetBytes >> 20);
        return nullptr;
    }
    return std::shared_ptr<const void>(new int(0), [bytes](const void* p) {
        g_inUse.fetch_sub(bytes);
        delete static_cast<const int*>(p);
    });
}

bool PictureWithinLimits(const std::filesystem::path& file) {
    std::uint32_t w = 0, h = 0;
    if (!DeclaredSize(file, w, h)) return true;
    if (w <= static_cast<std::uint32_t>(kMaxPictureSide) && h <= static_cast<std::uint32_t>(kMaxPictureSide) &&
        static_cast<long long>(w) * h <= kMaxPicturePixels)
        return true;
    Log::Error("Picture {} declares {}x{} pixels, more than the game decodes ({} a side, {} in all); not loaded",
               file.string(), w, h, kMaxPictureSide, kMaxPicturePixels);
    return false;
}

}  // namespace eng
