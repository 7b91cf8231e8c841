/*
 * Checks that a rasterised drawing is written to a cache folder and served from there later with
 * the same pixels. A test draws once, waits for the file to be written, drops what the process
 * remembers and then asks again, so the second answer has to come from disk or from a new drawing.
 * The second request goes either straight through the rasteriser or through a texture loaded from
 * a content folder, which puts off reading the pixels. The cache folder is chosen by an
 * environment variable shared by the whole process, so a guard object in each test sets it and
 * puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/content/Resources.h"
#include "engine/log/LogCapture.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorDrawing.h"
#include "tests/support/TestEngine.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* kDrawing = R"({ "width": 16, "height": 12, "shapes": [
    { "type": "circle", "center": [8, 6], "radius": 5, "fill": "#FFD23F", "stroke": "#333333", "strokeWidth": 2 } ] })";

/// Points the cache at a folder of the test's own and forgets what the process holds.
class CacheFolder {
public:
    explicit CacheFolder(const std::string& name) : dir_(test::TempDir(name)) {
        // The old value is copied into a string because setenv may invalidate the pointer getenv
        // returned. had_ keeps a variable that was unset apart from one set to an empty value, so
        // the destructor can restore either state.
        const char* old = std::getenv("RH_PICTURE_CACHE");
        had_ = old != nullptr;
        if (old) old_ = old;
        setenv("RH_PICTURE_CACHE", dir_.c_str(), 1);
        eng::PictureCache::ForgetInProcess();
    }
    ~CacheFolder() {
        if (had_)
            setenv("RH_PICTURE_CACHE", old_.c_str(), 1);
        else
            unsetenv("RH_PICTURE_CACHE");
        eng::PictureCache::ForgetInProcess();
    }
    std::vector<fs::path> Files() const {
        // Waiting first means the listing can't miss a file still being written. Tests also rely
        // on this wait before they call ForgetInProcess or touch the file.
        eng::PictureCache::FinishWriting();
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path());
        return out;
    }

private:
    fs::path dir_;
    std::string old_;
    bool had_ = false;
};

/// The drawing as a content file, loaded the way a start loads its pictures.
std::shared_ptr<eng::Texture> LoadAsContent(const std::string& name) {
    // The suffix keeps Pic.json out of the cache folder when both are given the same name, so it
    // is never counted among the cached files.
    const fs::path content = test::TempDir(name + "-content");
    std::ofstream(content / "Pic.json") << kDrawing;
    eng::Resources res(content);
    return eng::Texture::LoadFile(content / "Pic.json", res);
}

bool SamePixels(const eng::Bitmap& a, const eng::Bitmap& b) {
    // Sizes are compared before pixels because std::equal reads as many pixels from b as a has.
    // Comparing counts alone would not do: 16x12 and 12x16 both hold 192.
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Data(), a.Data() + a.Width() * a.Height(), b.Data());
}
}  // namespace

TEST(PictureCache, ADrawingIsKeptOnDiskAndReadBackAsDrawn) {
    CacheFolder cache("picture-cache-kept");
    const auto drawn = eng::VectorDrawing::Rasterise(kDrawing);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(cache.Files().size(), 1u);
    eng::PictureCache::ForgetInProcess();  // as a new start would
    const auto key = eng::PictureCache::KeyOf(kDrawing, 0);
    EXPECT_FALSE(eng::PictureCache::Find(key)) << "another version of the drawing code keeps its own pictures";
    const auto again = eng::VectorDrawing::Rasterise(kDrawing);
    ASSERT_TRUE(again);
    EXPECT_TRUE(SamePixels(*drawn, *again));
    // Still one file: the second drawing reused or replaced the entry rather than adding another.
    EXPECT_EQ(cache.Files().size(), 1u);
}

// A start sizes a kept picture from its file's head and reads the pixels only when the
// picture is first drawn.
TEST(PictureCache, AKeptPictureIsReadOnlyWhenFirstDrawn) {
    CacheFolder cache("picture-cache-deferred");
    const auto drawn = eng::VectorDrawing::Rasterise(kDrawing);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(cache.Files().size(), 1u);
    eng::PictureCache::ForgetInProcess();
    const auto texture = LoadAsContent("picture-cache-deferred");
    ASSERT_TRUE(texture);
    // This must be checked before Pixels() is called, since that call is what makes the picture.
    // The width and height below are therefore answered without it.
    EXPECT_FALSE(texture->Made());
    EXPECT_EQ(texture->Width(), 16);
    EXPECT_EQ(texture->Height(), 12);
    EXPECT_TRUE(SamePixels(*drawn, texture->Pixels()));
    EXPECT_TRUE(texture->Made());
}

TEST(PictureCache, ADrawingThatWarnsIsNotKeptAndWarnsEveryTime) {
    CacheFolder cache("picture-cache-warns");
    const char* odd = R"({ "width": 8, "height": 8, "shapes": [ { "type": "star", "fill": "#FF0000" } ] })";
    eng::LogCapture log;
    EXPECT_TRUE(eng::VectorDrawing::Rasterise(odd));
    EXPECT_TRUE(eng::VectorDrawing::Rasterise(odd));
    // Two calls must give two warnings. Had the first result been kept, the second call would
    // return it silently and the count would be 1.
    EXPECT_EQ(log.Count("unknown type"), 2) << log.Joined();
    EXPECT_TRUE(cache.Files().empty());
}

// A kept file that is damaged in any way is passed over: the drawing is drawn again, as it
// was, and the file written afresh.
TEST(PictureCache, ADamagedFileIsDrawnAgainAndReplaced) {
    // Flipping bits with ^= guarantees a changed byte, whatever value was there before.
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damages = {
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"one pixel changed", [](std::string& b) { b[b.size() - 7] ^= 0x20; }},
        {"a byte too many", [](std::string& b) { b += '\0'; }},
        {"another file's header", [](std::string& b) { b[9] ^= 1; }},
        {"not a picture", [](std::string& b) { b = "hello"; }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"a huge size", [](std::string& b) { b[24] = b[25] = b[26] = '\x7f'; }},
    };
    for (size_t i = 0; i < damages.size(); ++i) {
        const auto& [what, damage] = damages[i];
        CacheFolder cache("picture-cache-damaged-" + std::to_string(i));
        const auto drawn = eng::VectorDrawing::Rasterise(kDrawing);
        ASSERT_TRUE(drawn);
        ASSERT_EQ(cache.Files().size(), 1u);
        const fs::path file = cache.Files().front();
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        const std::string good = bytes;
        damage(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        // Without this the picture in memory could answer and the damaged file would never be
        // opened.
        eng::PictureCache::ForgetInProcess();
        eng::LogCapture log;
        // Loaded as a start loads it (a damaged body is found only when the picture is drawn),
        // then drawn straight.
        const auto texture = LoadAsContent("picture-cache-damaged-" + std::to_string(i));
        ASSERT_TRUE(texture) << what;
        EXPECT_EQ(texture->Width(), 16) << what;
        EXPECT_EQ(texture->Height(), 12) << what;
        EXPECT_TRUE(SamePixels(*drawn, texture->Pixels())) << what;
        // The redraw above may still be writing its replacement file. Waiting keeps that write
        // from landing on top of the damage put back on the next line.
        eng::PictureCache::FinishWriting();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        eng::PictureCache::ForgetInProcess();
        const auto again = eng::VectorDrawing::Rasterise(kDrawing);
        ASSERT_TRUE(again) << what;
        EXPECT_TRUE(SamePixels(*drawn, *again)) << what;
        // The capture began after the damage was done, so it covers both passes: recovery has to
        // be silent in each.
        EXPECT_EQ(log.Lines().size(), 0u) << what << ": " << log.Joined();
        eng::PictureCache::FinishWriting();
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good) << what << ": written afresh";
    }
}
