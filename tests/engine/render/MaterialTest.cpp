#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEngine.h"

// Two heads share a face material; changing one head's face (its own
// copy of slot 1) leaves the other as it was, and the new face is drawn.
TEST(Material, AFaceChangedOnOneHeadStaysOnThatHead) {
    const auto dir = test::TempDir("material_content");
    std::filesystem::create_directories(dir / "Image");
    std::filesystem::create_directories(dir / "Material");
    std::ofstream(dir / "Image/Dots.json") << R"({ "width": 16, "height": 16,
        "shapes": [ { "type": "rect", "center": [8, 8], "size": [16, 16], "fill": "#000000" } ] })";
    std::ofstream(dir / "Image/Blank.json") << R"({ "width": 16, "height": 16, "shapes": [] })";
    std::ofstream(dir / "Material/Face.json") << R"({ "mainTexture": "Image/Blank" })";
    test::TestEngine e("material", dir);
    auto* root = eng::Instantiate(*eng::Template::FromText(R"({ "name": "Heads", "children": [
      { "name": "Cam", "position": [0, 0, -10], "components": [ { "type": "Camera", "orthographicSize": 2 } ] },
      { "name": "A", "position": [-1, 0, 0], "components": [ { "type": "MeshRenderer", "size": [1, 1], "color": "#FFFFFF",
          "materials": [ "", "Material/Face" ] } ] },
      { "name": "B", "position": [1, 0, 0], "components": [ { "type": "MeshRenderer", "size": [1, 1], "color": "#FFFFFF",
          "materials": [ "", "Material/Face" ] } ] } ] })"));
    auto* a = root->Find("A")->GetComponent<eng::MeshRenderer>();
    auto* b = root->Find("B")->GetComponent<eng::MeshRenderer>();
    ASSERT_EQ(a->MaterialCount(), 2);
    ASSERT_EQ(a->SharedMaterial(1), b->SharedMaterial(1));
    auto dots = e->GetResources().Load<eng::Texture>("Image/Dots");
    a->GetMaterial(1)->mainTexture = dots;
    EXPECT_NE(a->SharedMaterial(1), b->SharedMaterial(1));
    EXPECT_NE(b->SharedMaterial(1)->mainTexture, dots);
    e->RunFrames(1);
    const eng::Bitmap img = e->FindSystem<eng::RenderSystem>()->RenderOffscreen(200, 100);
    EXPECT_EQ(img.At(75, 50).r, 0);     // A's centre: the dark face
    EXPECT_EQ(img.At(125, 50).r, 255);  // B's centre: still blank over white
}

// A second camera draws a layer into a picture; a sprite of the main view
// shows that picture (the water of a stage is drawn this way).
TEST(RenderTexture, ACameraDrawsIntoAPictureTheSceneShows) {
    const auto dir = test::TempDir("rendertexture_content");
    std::filesystem::create_directories(dir / "Image");
    std::ofstream(dir / "Image/Water.json") << R"({ "width": 64, "height": 64, "renderTexture": true })";
    test::TestEngine e("rendertexture", dir);
    auto* root = eng::Instantiate(*eng::Template::FromText(R"({ "name": "Stage", "children": [
      { "name": "Main", "position": [0, 0, -10],
        "components": [ { "type": "Camera", "orthographicSize": 2, "cullingMask": 1, "backgroundColor": "#000000" } ] },
      { "name": "WaterCam", "position": [100, 0, -10],
        "components": [ { "type": "Camera", "orthographicSize": 1, "cullingMask": 16, "targetTexture": "Image/Water",
                          "backgroundColor": "#00000000" } ] },
      { "name": "Drop", "layer": 4, "position": [100, 0, 0],
        "components": [ { "type": "ShapeRenderer", "size": [1, 1], "color": "#2080FF" } ] },
      { "name": "Surface", "components": [ { "type": "SpriteRenderer", "sprite": "Image/Water", "size": [2, 2] } ] } ] })"));
    ASSERT_NE(root, nullptr);
    e->RunFrames(1);
    const eng::Bitmap img = e->FindSystem<eng::RenderSystem>()->RenderOffscreen(100, 100);
    // The drop (layer 4) is not in the main view itself, only through the picture.
    const eng::Color32 centre = img.At(50, 50), edge = img.At(30, 50);
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(centre.r, 0x20);
    EXPECT_EQ(edge.b, 0);  // transparent part of the picture over black
}
