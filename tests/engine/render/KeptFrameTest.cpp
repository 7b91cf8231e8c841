/*
 * Compares pictures drawn in pieces with the same pictures drawn whole, pixel for pixel. The first
 * test works on the rasteriser alone, limiting it to one small box after another. The others go
 * through render devices: one keeps its last frame while the scene changes, one has a texture
 * changed in mid-frame, one sends its changes to a window, and the last draws with different
 * numbers of threads. Where a scene is involved, the reference is Screen::Fresh, which draws the
 * current state on a new device with no earlier frame to lean on.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/platform/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestEngine.h"

namespace {

// Sizes are compared first, so the loop never reads outside the smaller bitmap. Pixels must be
// equal in all four channels with no tolerance, so a rounding difference of one fails.
bool SamePixels(const eng::Bitmap& a, const eng::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.At(x, y) == b.At(x, y))) return false;
    return true;
}

// Gives neighbouring pixels different colours, so that sampling one texel off shows. Pixel (1, 1)
// is {40, 30, 90, 201}, while (1, 2) has alpha 0 because 1 + 2 divides by 3. Wider than 7 pixels
// the red would wrap, as 7 * 40 no longer fits in a byte.
eng::Bitmap Stripes(int w, int h) {
    eng::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.At(x, y) = {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 30), 90,
                          static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : 200 + x)};
    return b;
}

// Corners given on a 61 x 60 grid, drawn four times as large: long spans, where a value worked
// out from another start would round otherwise somewhere.
constexpr float kScale = 4;
// The grid times kScale: 61 * 4 and 60 * 4. Change these together.
constexpr int kW = 244, kH = 240;
// Takes grid units and returns pixels, so V(57.8f, 9.4f, c) lands at (231.2, 37.6). Texture
// coordinates are not scaled.
eng::Vertex2D V(float x, float y, eng::Color32 c, float u = 0, float v = 0) {
    return {{x * kScale, y * kScale}, c, {u, v}};
}

}  // namespace

// Drawing limited to boxes leaves every pixel inside them as the whole drawing has it, for
// every way the rasteriser fills: shaded, textured (smooth, nearest, tinted), upright
// rectangles, fans, under a clip and blitted.
TEST(KeptFrame, DrawingBoxByBoxMatchesDrawingWhole) {
    const eng::Bitmap tex = Stripes(7, 5);
    // The glass colour is see-through on purpose: a pixel blended twice or skipped at the edge of
    // a box comes out different, which an opaque colour could hide.
    const eng::Color32 red{230, 40, 40, 255}, glass{40, 90, 230, 130}, green{30, 200, 60, 255};
    std::vector<eng::Vertex2D> shaded = {V(3.3f, 2.1f, red), V(57.8f, 9.4f, glass), V(21.2f, 44.6f, green)};
    std::vector<eng::Vertex2D> picture = {V(5.5f, 30.25f, {255, 255, 255, 255}, 0, 0),
                                          V(52.75f, 33.5f, {255, 255, 255, 255}, 1, 0),
                                          V(40.1f, 58.9f, {255, 255, 255, 255}, 1, 1)};
    // An upright rectangle: (p, q, r) and (p, r, s).
    auto rect = [](float x0, float y0, float x1, float y1, eng::Color32 c, bool uv) {
        // Serves for both u and v. Without a picture all the texture coordinates are 0.
        const float u1 = uv ? 1.0f : 0.0f;
        return std::vector<eng::Vertex2D>{V(x0, y0, c, 0, 0), V(x1, y0, c, u1, 0),  V(x1, y1, c, u1, u1),
                                          V(x0, y0, c, 0, 0), V(x1, y1, c, u1, u1), V(x0, y1, c, 0, u1)};
    };
    std::vector<eng::Vertex2D> fan;
    for (int k = 0; k < 12; ++k) {
        // Each slice covers 30 degrees around (40, 25). A slice's second corner comes from the
        // same formula as the next slice's first, so the edge they share has identical
        // coordinates.
        auto at = [](int i) {
            const float a = static_cast<float>(i) * 6.2831853f / 12.0f;
            return glm::vec2(40 + 15 * std::cos(a), 25 + 15 * std::sin(a));
        };
        fan.push_back(V(40, 25, glass));
        fan.push_back(V(at(k).x, at(k).y, glass));
        fan.push_back(V(at(k + 1).x, at(k + 1).y, glass));
    }
    struct Case {
        const char* name;
        // Runs once for the whole picture and then again for every box, so it must draw the same
        // each time and leave no state behind in the rasteriser.
        std::function<void(eng::SoftRaster&)> draw;
    };
    const Case cases[] = {
        {"shaded", [&](eng::SoftRaster& r) { r.Triangles(shaded.data(), 3, nullptr, false); }},
        {"smooth picture", [&](eng::SoftRaster& r) { r.Triangles(picture.data(), 3, &tex, true); }},
        {"nearest picture", [&](eng::SoftRaster& r) { r.Triangles(picture.data(), 3, &tex, false); }},
        {"tinted picture",
         [&](eng::SoftRaster& r) {
             // Tints a copy, because other cases draw from the original with its white corners.
             auto t = picture;
             for (auto& v : t) v.color = glass;
             r.Triangles(t.data(), 3, &tex, true);
         }},
        {"rectangle",
         [&](eng::SoftRaster& r) {
             auto q = rect(4.5f, 6.25f, 50.5f, 40.75f, glass, false);
             r.Triangles(q.data(), 6, nullptr, false);
         }},
        {"picture on a rectangle",
         [&](eng::SoftRaster& r) {
             auto q = rect(2.25f, 3.5f, 58.5f, 55.25f, {255, 255, 255, 255}, true);
             r.Triangles(q.data(), 6, &tex, true);
         }},
        {"fan", [&](eng::SoftRaster& r) { r.Triangles(fan.data(), static_cast<int>(fan.size()), nullptr, false); }},
        {"clipped",
         [&](eng::SoftRaster& r) {
             // Its edges, at x = 37 and 158 and y = 29 and 144, fall inside the 5 x 7 boxes and
             // not on their borders, so clip and scissor have to be combined within a box.
             const eng::PixelRect clip{37, 29, 121, 115};
             r.SetClip(&clip);
             r.Triangles(shaded.data(), 3, nullptr, false);
             r.Triangles(picture.data(), 3, &tex, true);
             // Taken off again, or it would still be in force when the next box is drawn.
             r.SetClip(nullptr);
         }},
        {"blit",
         [&](eng::SoftRaster& r) {
             // The 7 x 5 picture placed at (11, 13) is cut by the box borders at x = 15 and y =
             // 14.
             r.Blit(tex, 11, 13, {255, 200, 120, 180});
         }},
        {"everything",
         [&](eng::SoftRaster& r) {
             r.Triangles(shaded.data(), 3, nullptr, false);
             r.Triangles(picture.data(), 3, &tex, true);
             r.Triangles(fan.data(), static_cast<int>(fan.size()), nullptr, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both bitmaps start from the same opaque background, since the see-through cases blend
        // with what is already there.
        eng::Bitmap whole(kW, kH, {20, 20, 30, 255});
        eng::SoftRaster all(whole);
        c.draw(all);
        eng::Bitmap boxed(kW, kH, {20, 20, 30, 255});
        eng::SoftRaster part(boxed);
        // Boxes of odd sizes, so rows and runs split at every kind of place.
        for (int y = 0; y < kH; y += 7)
            for (int x = 0; x < kW; x += 5) {
                // The last column starts at x = 240 and reaches 245, past the width of 244, and
                // the last row likewise overhangs the height. The box stays alive through the draw
                // that uses it.
                const eng::PixelRect box{x, y, 5, 7};
                part.SetScissor(&box);
                // Repeats the complete drawing for each box. Only the scissor keeps it from
                // blending again over boxes that are already done.
                c.draw(part);
            }
        EXPECT_TRUE(SamePixels(whole, boxed));
    }
}

namespace {

// Holds a world shape as well as interface elements, so both kinds of drawing are covered. The
// tests look objects up by these names and paths, such as "UI/Panel", so a rename here has to be
// made there too.
constexpr const char* kScreen = R"({ "name": "Root", "children": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [ { "type": "Camera", "orthographicSize": 5, "backgroundColor": "#8FD3F4" } ] },
  { "name": "Ball", "position": [-1, 0, 0],
    "components": [ { "type": "ShapeRenderer", "shape": "Circle", "size": [1.2, 1.2], "color": "#E94B5B",
                      "outlineWidth": 0.05 } ] },
  { "name": "UI", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
    { "name": "Panel", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [400, 160] },
        { "type": "Image", "color": "#6A5ACD", "cornerRadius": 30 } ] },
    { "name": "Label", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, -250], "sizeDelta": [500, 100] },
        { "type": "Text", "text": "Gold 120", "fontSize": 60, "outlineWidth": 4 } ] }
  ] }
] })";

struct Screen {
    // Declared first, so the engine exists before the constructor body creates the objects and is
    // destroyed after the plain pointers below have gone.
    test::TestEngine e{"kept_frame"};
    eng::SceneObject* root = nullptr;
    eng::RenderSystem* render = nullptr;
    Screen() {
        root = eng::Instantiate(*eng::Template::FromText(kScreen, "kept"));
        render = e->FindSystem<eng::RenderSystem>();
    }
    eng::SceneObject* Find(const char* name) { return root->Find(name); }
    // The scene drawn afresh, at the device's size.
    eng::Bitmap Fresh(int w, int h) {
        // A new device each time has no earlier frame to compare with, so everything is drawn. The
        // scene is not advanced, so the result shows the same moment as a DrawScene call made just
        // before.
        auto d = eng::RenderDevice::CreateOffscreen(w, h);
        render->DrawScene(*d);
        return d->ReadPixels();
    }
};

}  // namespace

// A device that keeps its last frame and draws only where the next differs shows, after
// every kind of change, what a fresh device draws.
TEST(KeptFrame, EveryChangeIsDrawnAndNothingStaleStays) {
    Screen s;
    int w = 270, h = 480;
    eng::Screen::SetSize(w, h);
    // This one device lives through all the changes. Making it anew for each would leave nothing
    // stale to find.
    auto kept = eng::RenderDevice::CreateOffscreen(w, h);
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes build on each other and their order matters: "enabled" undoes "disabled", and
    // "moved" first brings back the label that "hidden" took away. "nothing" comes first, to check
    // that a frame without any difference still shows the full picture.
    const Change changes[] = {
        {"nothing", [] {}},
        {"text", [&] { s.Find("UI/Label")->GetComponent<eng::Text>()->text = "Gold 125"; }},
        {"colour", [&] { s.Find("UI/Panel")->GetComponent<eng::Image>()->color = eng::Color(1, 0.8f, 0.2f, 1); }},
        {"disabled", [&] { s.Find("UI/Panel")->GetComponent<eng::Image>()->SetEnabled(false); }},
        {"enabled", [&] { s.Find("UI/Panel")->GetComponent<eng::Image>()->SetEnabled(true); }},
        {"hidden", [&] { s.Find("UI/Label")->SetActive(false); }},
        {"moved",
         [&] {
             s.Find("UI/Label")->SetActive(true);
             s.Find("UI/Panel")->GetComponent<eng::RectTransform>()->anchoredPosition = {30, 120};
         }},
        {"scaled",
         [&] {
             s.Find("UI/Panel")->GetTransform()->SetLocalScale({1.3f, 0.7f, 1});
         }},
        {"world moved",
         [&] {
             s.Find("Ball")->GetTransform()->SetPosition({1.2f, -0.5f, 0});
         }},
        {"world colour",
         [&] { s.Find("Ball")->GetComponent<eng::ShapeRenderer>()->color = eng::Color(0.2f, 0.3f, 0.9f, 0.5f); }},
        {"window size",
         [&] {
             // The captured w and h also give the size for Fresh below, so they change together
             // with the engine's screen and the kept device. Otherwise the two bitmaps would
             // differ in size and the comparison would fail.
             w = 300;
             h = 540;
             eng::Screen::SetSize(w, h);
             kept->Resize(w, h);
         }},
    };
    // Laid out and drawn once before the first change.
    s.e->Frame(eng::Engine::kHeadlessFrame);
    // Gives the device a previous frame, so that already the first change is drawn as a
    // difference.
    s.render->DrawScene(*kept);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        // Runs a frame of the engine between the change and the drawing, so that layout can take
        // the change in.
        s.e->Frame(eng::Engine::kHeadlessFrame);
        s.render->DrawScene(*kept);
        const eng::Bitmap shown = kept->ReadPixels();
        EXPECT_TRUE(SamePixels(shown, s.Fresh(w, h)));
    }
}

// A picture changed or dropped while a frame that draws from it is still being recorded:
// what was drawn before the change shows the picture as it was.
TEST(KeptFrame, APictureChangedDuringAFrameIsDrawnAsItWasWhenDrawn) {
    // The first quad fills x from 0 to 10 and the second x from 10 to 20, so each half shows the
    // picture as it was at its own draw call.
    auto device = eng::RenderDevice::CreateOffscreen(20, 10);
    auto picture = std::make_shared<eng::Texture>(eng::Bitmap(2, 2, {200, 0, 0, 255}));
    picture->smooth = false;
    const eng::Color32 white{255, 255, 255, 255};
    auto quad = [&](float x0, float x1) {
        auto at = [&](float x, float y, float u, float v) { return eng::Vertex2D{{x, y}, white, {u, v}}; };
        const eng::Vertex2D q[6] = {at(x0, 0, 0, 0), at(x1, 0, 1, 0),  at(x1, 10, 1, 1),
                                    at(x0, 0, 0, 0), at(x1, 10, 1, 1), at(x0, 10, 0, 1)};
        // Passes a plain pointer, which holds no share in the texture. The picture may be replaced
        // or freed before EndFrame, so the device must by then have dealt with what this call
        // needs.
        device->DrawTriangles(q, 6, picture.get());
    };
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "changed");
        device->Clear(eng::Color::Black());
        quad(0, 10);
        if (dropped) {
            // Releases the old texture before the new one is made, so the new one may get the same
            // address. Telling pictures apart by address alone would then show the wrong colour.
            picture.reset();
            picture = std::make_shared<eng::Texture>(eng::Bitmap(2, 2, {0, 0, 200, 255}));
            picture->smooth = false;
        } else {
            picture->Replace(eng::Bitmap(2, 2, {0, 0, 200, 255}));
        }
        quad(10, 20);
        device->EndFrame();
        const eng::Bitmap img = device->ReadPixels();
        // Both samples lie well inside their halves, away from the border at x = 10. The left one
        // must still be red although the picture was blue by the time the frame ended.
        EXPECT_EQ(img.At(4, 5), (eng::Color32{200, 0, 0, 255}));
        EXPECT_EQ(img.At(15, 5), (eng::Color32{0, 0, 200, 255}));
        // Back to red for the second round.
        picture->Replace(eng::Bitmap(2, 2, {200, 0, 0, 255}));
    }
}

// A window is sent only the parts of a frame that changed; what it shows is still the whole
// frame, also after the window system lost its picture.
TEST(KeptFrame, TheWindowShowsTheWholeFrameWhenSentOnlyItsChanges) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    // Set before the device is created. The check below that it does not draw geometry confirms
    // the choice, as the test reads its pixels from the window's surface.
    setenv("RH_RENDER", "cpu", 1);
    Screen s;
    SDL_Window* window = SDL_CreateWindow("kept", 0, 0, 270, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto device = eng::RenderDevice::CreateForWindow(window, false);
    ASSERT_NE(device, nullptr);
    ASSERT_FALSE(device->DrawsGeometry());
    // From here Render draws to the window's device, so the loop goes through the same call as a
    // running game and not through DrawScene.
    s.render->SetTarget(device.get());
    auto windowPixels = [&] {
        // Fetched anew on each call, because SDL may replace the surface when the window changes.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        const eng::PixelRect v = device->Viewport();
        eng::Bitmap out(v.w, v.h);
        // The source starts at the viewport's corner: v.y full rows of pitch bytes, then v.x
        // pixels. The pitch can be larger than a row of pixels, so it is passed on as it is, while
        // the output is packed at 4 bytes a pixel.
        SDL_ConvertPixels(
            v.w, v.h, surface->format->format,
            static_cast<const char*>(surface->pixels) + v.y * surface->pitch + v.x * surface->format->BytesPerPixel,
            surface->pitch, SDL_PIXELFORMAT_RGBA32, out.Data(), v.w * 4);
        return out;
    };
    // The empty first step checks the very first frame, which has nothing before it and must be
    // sent whole.
    const std::function<void()> steps[] = {
        [] {},
        [&] {
            s.Find("Ball")->GetTransform()->SetPosition({1.5f, 1, 0});
        },
        [&] { s.Find("UI/Label")->GetComponent<eng::Text>()->text = "Gold 7"; },
        [&] {
            // The window system lost what it showed: the next frame goes whole.
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            // Blanks the surface behind the device's back. The scene has not changed, so without
            // Invalidate the device would find nothing to send and the window would stay black.
            SDL_FillRect(surface, nullptr, 0);
            device->Invalidate();
        },
    };
    for (const auto& step : steps) {
        step();
        s.e->Frame(eng::Engine::kHeadlessFrame);
        s.render->Render();
        EXPECT_TRUE(SamePixels(windowPixels(), s.Fresh(device->Width(), device->Height())));
    }
    // The order matters: the renderer lets go of the device before it is destroyed, the device
    // goes before its window, and the window before SDL's video part shuts down.
    s.render->SetTarget(nullptr);
    device.reset();
    SDL_DestroyWindow(window);
    unsetenv("RH_RENDER");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A big picture drawn whole in bands on several threads is the picture one thread draws.
TEST(KeptFrame, BandsOnThreadsDrawWhatOneThreadDraws) {
    Screen s;
    eng::Screen::SetSize(1080, 1920);
    // The engine advances once, and all the pictures below are drawn from that same state, so only
    // the number of threads differs.
    s.e->Frame(eng::Engine::kHeadlessFrame);
    setenv("RH_DRAW_THREADS", "1", 1);
    const eng::Bitmap one = s.Fresh(1080, 1920);
    for (const char* threads : {"3", "4"}) {
        SCOPED_TRACE(threads);
        // Set before Fresh makes its device, so the new number is in place whether it is read at
        // creation or at the draw.
        setenv("RH_DRAW_THREADS", threads, 1);
        EXPECT_TRUE(SamePixels(one, s.Fresh(1080, 1920)));
    }
    // The environment belongs to the whole process, so the setting is removed before other tests
    // run.
    unsetenv("RH_DRAW_THREADS");
}
