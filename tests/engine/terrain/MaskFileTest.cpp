/*
 * Writes a PNG byte by byte and checks how a DestructibleSprite takes its mask from a picture's
 * alpha. WritePng packs the rows into a zlib stream and frames it with Chunk, which uses Be32 for
 * the length and Crc for the checksum. The file must be in the content folder before the template
 * that names it is instantiated.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/log/LogCapture.h"
#include "engine/terrain/DestructibleSprite.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace eng;

namespace {
// A small RGBA PNG writer (stored, uncompressed deflate), so the test needs no image library.
std::uint32_t Crc(const std::uint8_t* p, size_t n, std::uint32_t c = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The bracket 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    // The final inversion that CRC-32 asks for is left to Chunk.
    return c;
}

// Puts the highest byte first, as PNG wants: 0x01020304 goes out as 01 02 03 04.
void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, but the checksum covers type and data together, so body
    // joins the two.
    Be32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Be32(out, ~Crc(body.data(), body.size()));
}

void WritePng(const std::filesystem::path& file, int w, int h, const std::vector<std::uint8_t>& alpha) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        // Each row opens with its filter type; 0 leaves the bytes as they are.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t a = alpha[static_cast<size_t>(y * w + x)];
            raw.insert(raw.end(), {200, 120, 40, a});
        }
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    size_t pos = 0;
    do {
        // A stored block holds at most 65535 bytes, and the last one carries the final flag. Its
        // length and the complement go low byte first: a 40 × 20 picture has 20 × (1 + 160) = 3220
        // bytes, written as 94 0C 6B F3.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.insert(z.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                           static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    // This is Adler-32 over the uncompressed bytes; b adds the a just updated, so the order
    // matters.
    for (auto byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
    Be32(z, (b << 16) | a);
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    Be32(ihdr, static_cast<std::uint32_t>(w));
    Be32(ihdr, static_cast<std::uint32_t>(h));
    // Eight bits a channel, colour type 6 (RGBA), the standard compression and filter methods, no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
}
}  // namespace

TEST(DestructibleSprite, TakesItsMaskFromAPicturesAlphaAtTheContentsResolution) {
    auto content = test::TempDir("terrain-png-content");
    std::filesystem::create_directories(content / "Image");
    // 40 × 20 pixels: the left half opaque, the right half clear.
    std::vector<std::uint8_t> alpha(40 * 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) alpha[static_cast<size_t>(y * 40 + x)] = x < 20 ? 255 : 0;
    WritePng(content / "Image/Ground.png", 40, 20, alpha);

    test::PhysicsScene ps("terrain-png", content);
    auto t = Template::FromText(R"({ "name": "Ground", "components": [
        { "type": "DestructibleSprite", "picture": "Image/Ground", "pixelsPerUnit": 10, "maskPixelsPerUnit": 5 } ] })");
    auto* ground = Instantiate(*t)->GetComponent<DestructibleSprite>();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Mask().Width(), 20);  // 4 × 2 units at 5 pixels a unit
    EXPECT_EQ(ground->Mask().Height(), 10);
    EXPECT_FLOAT_EQ(ground->LocalSize().x, 4);
    EXPECT_TRUE(ground->IsSolidAt({-1, 0}));
    EXPECT_FALSE(ground->IsSolidAt({1, 0}));
    EXPECT_NEAR(ground->SolidArea(), 4, 0.01f);
    ps.Steps(1);
    EXPECT_EQ(ground->LoopCount(), 1);
    const auto [lo, hi] = ground->Bounds();
    // The bounds fit the solid left half, not the whole picture; the margin is less than one mask
    // pixel, 0.2 units.
    EXPECT_NEAR(lo.x, -2, 0.15f);
    EXPECT_NEAR(hi.x, 0, 0.15f);
}

TEST(DestructibleSprite, AMissingPictureIsLoggedAndTheSpriteKeepsAPlainMask) {
    // Capturing starts before the template is instantiated, or the message would be missed.
    LogCapture log;
    test::PhysicsScene ps("terrain-png-missing");
    auto t = Template::FromText(R"({ "name": "Ground", "components": [
        { "type": "DestructibleSprite", "picture": "Image/NoSuchGround", "maskSize": [2, 1] } ] })");
    auto* ground = Instantiate(*t)->GetComponent<DestructibleSprite>();
    EXPECT_EQ(log.Count("NoSuchGround"), 1);
    EXPECT_TRUE(ground->IsSolidAt({0, 0}));
}
