#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/Template.h"
#include "engine/platform/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGoldenDir = fs::path(__FILE__).parent_path() / "golden";

// A small content folder: a vector drawing and a PNG, so both kinds of
// picture go through the same loading path.
fs::path MakeContent(const std::string& name) {
    fs::path dir = test::TempDir(name + "_content");
    fs::create_directories(dir / "Image");
    std::ofstream(dir / "Image/Star.json") << R"({ "width": 64, "height": 64, "shapes": [
        { "type": "polygon", "points": [[32,2],[40,24],[62,24],[44,38],[51,60],[32,47],[13,60],[20,38],[2,24],[24,24]],
          "fill": "#FFD23F", "stroke": "#7A4E00", "strokeWidth": 3 } ] })";
    eng::Bitmap badge(32, 32, {40, 120, 220, 255});
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) badge.At(x, y) = {255, 255, 255, 255};
    badge.SavePng(dir / "Image/Badge.png");
    return dir;
}

constexpr const char* kScene = R"({ "name": "Root", "children": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [ { "type": "Camera", "orthographicSize": 5, "backgroundColor": "#8FD3F4" } ] },
  { "name": "Ground", "position": [0, -3.5, 0],
    "components": [ { "type": "ShapeRenderer", "shape": "Polygon", "color": "#5BBA47", "outlineWidth": 0.08,
                      "outlineColor": "#2E6B22",
                      "points": [[-3, -1], [3, -1], [3, 1], [1, 1], [0, 0], [-1, 1], [-3, 1]] } ] },
  { "name": "Head", "position": [-1.5, 1, 0],
    "components": [ { "type": "ShapeRenderer", "shape": "Circle", "size": [1.6, 1.6], "color": "#FFC89A",
                      "outlineWidth": 0.06, "outlineColor": "#5A3A22" } ] },
  { "name": "Body", "position": [1.5, 1, 0], "rotation": 25,
    "components": [ { "type": "ShapeRenderer", "shape": "Capsule", "size": [0.8, 2], "color": "#E94B5B" } ] },
  { "name": "Panel", "position": [0, -1.3, 0],
    "components": [ { "type": "ShapeRenderer", "shape": "RoundedRect", "size": [2.4, 0.9], "cornerRadius": 0.3,
                      "color": "#6A5ACD" } ] },
  { "name": "Star", "position": [-1.6, 3, 0],
    "components": [ { "type": "SpriteRenderer", "sprite": "Image/Star", "size": [1.2, 1.2] } ] },
  { "name": "Badge", "position": [1.6, 3, 0],
    "components": [ { "type": "SpriteRenderer", "sprite": "Image/Badge", "size": [0.9, 0.9], "color": "#FFFFFFE0" } ] },
  { "name": "Arm",
    "components": [ { "type": "LineRenderer", "startWidth": 0.25, "endWidth": 0.25, "startColor": "#FF8C42",
                      "endColor": "#FF3C38", "positions": [[-1.5, 1, 0], [-0.5, 2, 0], [0.5, 1.5, 0], [1.5, 2.2, 0]] } ] },
  { "name": "Blast", "position": [0, -0.2, 0],
    "components": [ { "type": "ParticleSystem", "looping": false, "duration": 1, "rateOverTime": 0, "randomSeed": 7,
                      "bursts": [ { "time": 0, "count": 24 } ], "emitterShape": "Point", "startSpeed": 1.5,
                      "startSpeedMax": 3, "startSize": 0.25, "startLifetime": 2, "gravityModifier": 0.2,
                      "startColor": "#FFF275", "startColorAlt": "#FF8C42" } ] },
  { "name": "UI", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
    { "name": "Bar", "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
          "anchoredPosition": [0, -60], "sizeDelta": [800, 70] },
        { "type": "Image", "color": "#FFFFFF", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5 } ] },
    { "name": "Clock", "components": [
        { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-120, -260],
          "sizeDelta": [140, 140] },
        { "type": "Image", "color": "#FF6F59", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.5,
          "fillOrigin": 2 } ] },
    { "name": "Caption", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
          "anchoredPosition": [0, 80], "sizeDelta": [-100, 160] },
        { "type": "Text", "text": "Stage 1 关卡", "fontSize": 90, "color": "#FFFFFF", "outlineWidth": 6,
          "outlineColor": "#303050" } ] }
  ] }
] })";

}  // namespace

// The reference picture lives beside this test; RH_UPDATE_GOLDEN=1 writes it anew.
TEST(RenderScene, MatchesItsGoldenPicture) {
    test::TestEngine e("render_golden", MakeContent("render_golden"));
    auto t = eng::Template::FromText(kScene, "golden");
    ASSERT_NE(eng::Instantiate(*t), nullptr);
    e->Advance(0.5f);  // the particle burst is half a second old
    auto* rs = e->FindSystem<eng::RenderSystem>();
    ASSERT_NE(rs, nullptr);
    const eng::Bitmap img = rs->RenderOffscreen(540, 960);
    ASSERT_EQ(img.Width(), 540);
    img.SavePng(fs::path(RH_TEST_TMP) / "render_golden.png");
    const fs::path golden = kGoldenDir / "Scene.png";
    if (std::getenv("RH_UPDATE_GOLDEN")) {
        ASSERT_TRUE(img.SavePng(golden));
        GTEST_SKIP() << "golden picture written";
    }
    auto ref = eng::Bitmap::LoadPng(golden);
    ASSERT_TRUE(ref.has_value()) << "no golden picture at " << golden;
    EXPECT_LT(eng::Bitmap::Difference(img, *ref), 0.002) << "see " << (fs::path(RH_TEST_TMP) / "render_golden.png");
}

TEST(RenderScene, RendersTheSamePictureTwice) {
    test::TestEngine e("render_twice", MakeContent("render_twice"));
    eng::Instantiate(*eng::Template::FromText(kScene, "twice"));
    e->Advance(0.5f);
    auto* rs = e->FindSystem<eng::RenderSystem>();
    const eng::Bitmap a = rs->RenderOffscreen(270, 480), b = rs->RenderOffscreen(270, 480);
    EXPECT_EQ(eng::Bitmap::Difference(a, b, 0), 0.0);
}

// A window with a graphics card draws through SDL's geometry, not our
// rasteriser; SDL's software renderer stands in for the card here. Both
// must show the same scene, up to edge pixels and filtering.
TEST(RenderScene, SdlGeometryDrawsWhatTheRasteriserDraws) {
    test::TestEngine e("render_geometry", MakeContent("render_geometry"));
    eng::Instantiate(*eng::Template::FromText(kScene, "geometry"));
    e->Advance(0.5f);
    auto* rs = e->FindSystem<eng::RenderSystem>();
    const eng::Bitmap cpu = rs->RenderOffscreen(540, 960);
    auto device = eng::RenderDevice::CreateGeometryOffscreen(540, 960);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->DrawsGeometry());
    eng::Screen::SetSize(540, 960);
    // Twice: the second frame draws from uploaded textures.
    rs->DrawScene(*device);
    rs->DrawScene(*device);
    const eng::Bitmap gpu = device->ReadPixels();
    gpu.SavePng(fs::path(RH_TEST_TMP) / "render_geometry.png");
    ASSERT_EQ(gpu.Width(), 540);
    ASSERT_EQ(gpu.Height(), 960);
    EXPECT_LT(eng::Bitmap::Difference(cpu, gpu), 0.03) << "see " << (fs::path(RH_TEST_TMP) / "render_geometry.png");
    // Not alike by accident: a scene without its shapes is far off.
    e->GetScene().Find("Root/Ground")->SetActive(false);
    rs->DrawScene(*device);
    EXPECT_GT(eng::Bitmap::Difference(cpu, device->ReadPixels()), 0.1);
}

namespace {
eng::Color32 PixelAt(const eng::Bitmap& img, float fx, float fy) {
    return img.At(static_cast<int>(fx * static_cast<float>(img.Width())),
                  static_cast<int>(fy * static_cast<float>(img.Height())));
}
}  // namespace

// A room seen from above at an angle: the nearer of two overlapping shapes
// covers the farther whatever their order in the scene, and the camera's
// rotation carries through the projection.
TEST(RenderScene, RotatedCameraSortsByDepth) {
    test::TestEngine e("render_depth");
    auto t = eng::Template::FromText(R"({ "name": "Room", "children": [
      { "name": "Cam", "position": [0, 10, -10], "rotation": [45, 0, 0],
        "components": [ { "type": "Camera", "orthographicSize": 6, "backgroundColor": "#000000" } ] },
      { "name": "Near", "position": [0, 0, -1],
        "components": [ { "type": "ShapeRenderer", "shape": "Rect", "size": [4, 4], "color": "#FF0000" } ] },
      { "name": "Far", "position": [0, 0, 1],
        "components": [ { "type": "ShapeRenderer", "shape": "Rect", "size": [4, 4], "color": "#0000FF" } ] } ] })");
    eng::Instantiate(*t);
    e->RunFrames(1);
    auto* cam = e->GetScene().Find("Room/Cam")->GetComponent<eng::Camera>();
    const glm::vec3 world(0.3f, 0, 0.2f);
    const glm::vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world));
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);
    // The near square's centre lies below the far one's on screen.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -1}).y, cam->WorldToScreenPoint({0, 0, 1}).y);
    auto* rs = e->FindSystem<eng::RenderSystem>();
    const eng::Bitmap img = rs->RenderOffscreen(200, 200);
    // On the near square, and on the line of sight to the far one behind it.
    const glm::vec3 mid = cam->WorldToViewportPoint({0, 1, -1});
    const eng::Color32 c = PixelAt(img, mid.x, 1 - mid.y);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.b, 0);
    // A shape not on a layer the camera draws is left out.
    cam->cullingMask = 0;
    const eng::Bitmap none = rs->RenderOffscreen(200, 200);
    EXPECT_EQ(PixelAt(none, mid.x, 1 - mid.y).r, 0);
}

// A figure of parts above the floor's order, in a sorting group, sorts as one
// piece by depth: behind the sofa it is hidden, in front it covers it, and its
// parts keep their own order inside. Without the group its parts would always
// draw over the sofa.
TEST(RenderScene, ASortingGroupSortsItsPartsAsOnePieceByDepth) {
    test::TestEngine e("render_group");
    auto t = eng::Template::FromText(R"({ "name": "Room", "children": [
      { "name": "Cam", "position": [0, 0, -10],
        "components": [ { "type": "Camera", "orthographicSize": 6, "backgroundColor": "#000000" } ] },
      { "name": "Sofa", "position": [0, 0, 0],
        "components": [ { "type": "ShapeRenderer", "shape": "Rect", "size": [4, 4], "color": "#0000FF" } ] },
      { "name": "Figure", "position": [0, 0, 2], "components": [ { "type": "SortingGroup" } ], "children": [
        { "name": "Body", "components": [ { "type": "ShapeRenderer", "shape": "Rect", "size": [2, 2],
                                            "color": "#FF0000", "sortingOrder": 3 } ] },
        { "name": "Badge", "components": [ { "type": "ShapeRenderer", "shape": "Rect", "size": [1, 1],
                                             "color": "#00FF00", "sortingOrder": 5 } ] } ] } ] })");
    eng::Instantiate(*t);
    e->RunFrames(1);
    auto* rs = e->FindSystem<eng::RenderSystem>();
    auto* figure = e->GetScene().Find("Room/Figure");
    struct Case {
        float z;
        eng::Color32 centre, edge;  ///< at the badge, and on the body beside it
    } cases[] = {{2, {0, 0, 255, 255}, {0, 0, 255, 255}}, {-2, {0, 255, 0, 255}, {255, 0, 0, 255}}};
    for (const auto& c : cases) {
        figure->GetTransform()->SetPosition({0, 0, c.z});
        const eng::Bitmap img = rs->RenderOffscreen(200, 200);
        const eng::Color32 centre = PixelAt(img, 0.5f, 0.5f), edge = PixelAt(img, 0.5f + 0.7f / 12, 0.5f);
        EXPECT_EQ(centre.r, c.centre.r) << c.z;
        EXPECT_EQ(centre.g, c.centre.g) << c.z;
        EXPECT_EQ(centre.b, c.centre.b) << c.z;
        EXPECT_EQ(edge.r, c.edge.r) << c.z;
        EXPECT_EQ(edge.b, c.edge.b) << c.z;
    }
}
