/*
 * Feeds broken or extreme content to the loaders for pictures, clips, drawings and physics, and
 * checks that each refusal is logged while the sound parts still work. The tests write files or
 * pass text, load them through the engine, then compare the result and count the messages in a
 * LogCapture. The later tests also cover the shared memory budget for pictures, where a held token
 * stands for its share, and the rule that a refused file is reported once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimationClip.h"
#include "engine/content/PictureLimits.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Sprite.h"
#include "engine/render/VectorDrawing.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/AlphaMask.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/TestEngine.h"

// Content that once stopped the game: each loads what it can, says what it
// refused in one line, and the game goes on.

TEST(HostileContent, WrongKindsInPictureAndClipFilesAreRefusedOneByOne) {
    const auto dir = test::TempDir("hostile_content");
    std::filesystem::create_directories(dir / "Image");
    // Only pixelsPerUnit and pivot have the wrong kind. The sprite must still load, with 100 and
    // the centre (0.5, 0.5) in their place.
    std::ofstream(dir / "Image/Badge.json") << R"({ "width": 8, "height": 8, "pixelsPerUnit": "many",
        "pivot": ["a", "b"], "shapes": [ { "type": "rect", "center": [4, 4], "size": [8, 8], "fill": "#FF0000" } ] })";
    test::TestEngine e("hostile_content_engine", dir);
    eng::LogCapture log;
    auto sprite = e->GetResources().Load<eng::Sprite>("Image/Badge");
    ASSERT_NE(sprite, nullptr) << log.Joined();
    EXPECT_EQ(sprite->pivot, glm::vec2(0.5f));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100);
    EXPECT_TRUE(log.Contains("\"pivot\"")) << log.Joined();
    EXPECT_TRUE(log.Contains("\"pixelsPerUnit\"")) << log.Joined();

    // The track that is just a number is dropped, while the one with a bad path stays with an
    // empty path. The bad name gives way to the "Swing" passed in, and the length comes out as 1.
    auto clip = eng::AnimationClip::FromText(R"({ "name": 5, "wrapMode": ["Loop"], "length": "long",
        "tracks": [ 3, { "path": 1, "property": "alpha", "keys": [[0, 0], [1, 1]] } ],
        "events": [ { "time": "soon", "function": "Hit", "int": 2.5 } ] })",
                                             "Swing");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Swing");
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_EQ(clip->tracks[0].path, "");
    EXPECT_FLOAT_EQ(clip->length, 1);
    // Each wrong field must be named in the log, so that an author can find them all in one go.
    for (const char* field : {"\"name\"", "\"wrapMode\"", "\"length\"", "\"path\"", "\"time\"", "\"int\""})
        EXPECT_TRUE(log.Contains(field)) << field << "\n" << log.Joined();
}

TEST(HostileContent, APictureDeclaringAHugeSizeIsRefusedBeforeItIsDecoded) {
    const auto dir = test::TempDir("hostile_png");
    // A PNG signature and a header chunk saying 60000 x 60000; no pixels follow.
    const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0,    0,    13,   'I',  'H',
                                   'D',  'R', 0,   0,   0xEA, 0x60, 0,    0,    0xEA, 0x60, 8,    6,    0,    0,
                                   0,    0,   0,   0,   0,    0,    0,    0,    'I',  'D',  'A',  'T',  0,    0,
                                   0,    0,   0,   0,   0,    0,    'I',  'E',  'N',  'D',  0xAE, 0x42, 0x60, 0x82};
    // The size bytes 0xEA 0x60 are 234 * 256 + 96 = 60000. At four bytes a pixel the picture would
    // take 14.4 GB, so the refusal has to come from the header alone.
    const auto file = dir / "huge.png";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    test::TestEngine e("hostile_png_engine", dir);
    eng::LogCapture log;
    EXPECT_FALSE(eng::Bitmap::LoadPng(file).has_value());
    EXPECT_EQ(eng::AlphaMask::LoadFile(file, e->GetResources()), nullptr);
    // Two messages, one from each loader: both have to check the declared size.
    EXPECT_EQ(log.Count("declares 60000x60000"), 2) << log.Joined();
}

TEST(HostileContent, ADrawingPointFarOffThePictureSkipsOnlyItsShape) {
    eng::LogCapture log;
    test::TestEngine e("hostile_drawing");
    // -1e300 fits a double but no float, while 1e30 fits a float and is still absurdly far out.
    // The sound rect comes last, so it is drawn only if the loader carries on after both refusals.
    auto img = eng::VectorDrawing::Rasterise(R"({ "width": 8, "height": 8, "shapes": [
        { "type": "polygon", "points": [[0, 0], [-1e300, 8], [8, 8]], "fill": "#00FF00" },
        { "type": "circle", "center": [4, 4], "radius": 1e30, "fill": "#00FF00" },
        { "type": "rect", "center": [4, 4], "size": [8, 8], "fill": "#FF0000" } ] })",
                                             "hostile");
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->At(4, 4).r, 255) << "the sound shape is drawn";
    EXPECT_EQ(img->At(4, 4).g, 0);
    // The red rect covers the whole 8 x 8 picture, so it is this count that tells that both green
    // shapes were skipped.
    EXPECT_EQ(log.Count("far off the picture"), 2) << log.Joined();
}

TEST(HostileContent, BodiesAndShapesBeyondTheWorldAreKeptOutOfBox2D) {
    test::PhysicsScene ps("hostile_physics");
    eng::LogCapture log;
    // Here the shape itself is too large; the next box has a normal size but lies too far away.
    auto* huge = ps.Box("Huge", {0, 0}, {1e30f, 1});
    ps.Body(huge->Owner());
    auto* far = ps.Box("Far", {1e20f, 0}, {1, 1});
    ps.Body(far->Owner());
    auto* fine = ps.Box("Fine", {0, 5}, {1, 1});
    ps.Body(fine->Owner());
    ps.Steps(10);
    // The body has been through ten steps by now, so this tests a position that goes bad while the
    // world runs, not one that is bad at creation.
    far->Owner()->GetTransform()->SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
    ps.Steps(10);
    EXPECT_LT(fine->Owner()->GetTransform()->Position().y, 5) << "the rest of the world still falls";
    EXPECT_GE(log.Count("beyond"), 2) << log.Joined();
}

namespace {
/// A PNG's signature and header chunk declaring a size; no pixels follow.
void WritePngHeader(const std::filesystem::path& file, std::uint32_t w, std::uint32_t h) {
    // Callers may name a file in a folder that does not exist yet, such as Image/Huge.png.
    std::filesystem::create_directories(file.parent_path());
    unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                             0,    0,   0,   0,   0,    0,    0,    0,    8, 6, 0, 0,  0,   0,   0,   0};
    for (int i = 0; i < 4; ++i) {
        // PNG stores numbers with the high byte first. Width starts at byte 16, after the 8 byte
        // signature and the chunk's length and type, and height follows at 20. For 60000 the
        // shifts 24, 16, 8 and 0 give 0, 0, 0xEA, 0x60.
        bytes[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
        bytes[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}
}  // namespace

TEST(HostileContent, PicturesEachUnderTheirCapStillShareOneBudget) {
    const auto dir = test::TempDir("picture_budget");
    const auto file = dir / "big.png";
    WritePngHeader(file, 4096, 4096);  // 64 MB decoded: at the cap of one picture
    const long long each = 4096LL * 4096 * 4;
    // Pictures already held in this process count against the same budget, so the expected number
    // is worked out from what is left.
    const long long before = eng::PictureBytesInUse();
    // Each token keeps its share reserved for as long as it is held.
    std::vector<std::shared_ptr<const void>> held;
    eng::LogCapture log;
    // Reserves until the budget refuses. The limit of 64 tokens stops the loop if the budget never
    // does.
    while (auto token = eng::ReservePicture(file)) {
        held.push_back(std::move(token));
        ASSERT_LE(held.size(), 64u) << "no budget at all";
    }
    // The division rounds down, since a picture that fits only partly is refused.
    EXPECT_EQ(static_cast<long long>(held.size()), (eng::kPictureBudgetBytes - before) / each);
    // Only the last try of the loop failed, so there is one message.
    EXPECT_EQ(log.Count("would take the pictures held past"), 1) << log.Joined();
    held.pop_back();
    // This token is a temporary and gives its share back at the end of the statement.
    EXPECT_NE(eng::ReservePicture(file), nullptr) << "a picture let go gives its share back";
    held.clear();
    EXPECT_EQ(eng::PictureBytesInUse(), before);
}

TEST(HostileContent, APictureItsLoaderRefusedIsSaidOnceNotOnEveryRequest) {
    const auto dir = test::TempDir("refused_once");
    WritePngHeader(dir / "Image/Huge.png", 60000, 60000);
    test::TestEngine e("refused_once_engine", dir);
    eng::LogCapture log;
    // The same missing result comes back on all five requests, but the loader may complain only on
    // the first.
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(e->GetResources().Load<eng::Sprite>("Image/Huge"), nullptr);
    EXPECT_EQ(log.Count("declares 60000x60000"), 1) << log.Joined();
}
