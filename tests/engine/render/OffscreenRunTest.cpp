#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Template.h"
#include "engine/render/Bitmap.h"
#include "engine/runtime/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Joystick.h"
#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// A camera, a ball and the on-screen stick in the lower half.
constexpr const char* kStickScene = R"({ "name": "Play", "children": [
  { "name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [ { "type": "Camera", "backgroundColor": "#8FD3F4" } ] },
  { "name": "Ball", "components": [ { "type": "ShapeRenderer", "size": [1, 1], "color": "#E94B5B" } ] },
  { "name": "UI", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
    { "name": "Joystick", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, -480], "sizeDelta": [400, 400] },
        { "type": "Joystick", "background": "UI/Joystick/Background", "handle": "UI/Joystick/Background/Handle",
          "deadZone": 0.1 } ],
      "children": [
        { "name": "Background", "components": [ { "type": "RectTransform", "sizeDelta": [400, 400] },
            { "type": "Image", "color": "#FFFFFF80", "cornerRadius": 200 } ], "children": [
          { "name": "Handle", "components": [ { "type": "RectTransform", "sizeDelta": [160, 160] },
              { "type": "Image", "color": "#303050", "cornerRadius": 80 } ] } ] } ] } ] } ] })";

struct StickRun {
    eng::Bitmap shot;
    glm::vec2 direction{0, 0};
    int code = 0;
};

StickRun Play(const std::string& name, const std::string& script) {
    test::TestEngine e(name);
    auto* root = eng::Instantiate(*eng::Template::FromText(kStickScene, "stick"));
    const fs::path scriptFile = e.dataDir / "run.script", shot = e.dataDir / "shot.png";
    std::ofstream(scriptFile) << script;
    eng::WindowOptions o;
    o.script = scriptFile;
    o.screenshot = shot;
    o.screenshotAt = 0.6;
    StickRun r;
    r.code = eng::RunOffscreen(*e, o);
    if (auto img = eng::Bitmap::LoadPng(shot)) r.shot = *img;
    r.direction = root->Find("UI/Joystick")->GetComponent<eng::Joystick>()->Direction();
    return r;
}

}  // namespace

TEST(OffscreenRun, AScriptedDragGivesTheSamePictureEveryRun) {
    // The stick's centre is at (0.5, 0.75) of the screen; drag right past its rim.
    const std::string script = "0.2 drag 0.5 0.75 0.9 0.75 0.6\n0.55 screenshot /dev/null\n";
    const StickRun a = Play("offscreen_run_a", script + "0.9 quit\n");
    const StickRun b = Play("offscreen_run_b", script + "0.9 quit\n");
    ASSERT_EQ(a.code, 0);
    ASSERT_FALSE(a.shot.Empty());
    EXPECT_EQ(eng::Bitmap::Difference(a.shot, b.shot, 0), 0.0);
    // Mid-drag the handle is off centre, so the picture is not the idle one.
    const StickRun idle = Play("offscreen_run_idle", "0.7 quit\n");
    EXPECT_GT(eng::Bitmap::Difference(a.shot, idle.shot, 0), 0.0);
}

TEST(OffscreenRun, AMalformedScriptIsRefusedBeforeAnyFrame) {
    test::TestEngine e("offscreen_bad_script");
    std::ofstream(e.dataDir / "bad.script") << "0.5 tap 0.5 0.5\n1 drag 0.1 0.1 0.2\n";
    eng::WindowOptions o;
    o.script = e.dataDir / "bad.script";
    EXPECT_EQ(eng::RunOffscreen(*e, o), 2);
    EXPECT_EQ(eng::Time::FrameCount(), 0);
}

TEST(OffscreenRun, ATimedScreenshotEndsARunNothingElseEnds) {
    // No --seconds and a script that is over long before the shot: the run must neither
    // run on for ever nor end before the picture is taken.
    for (const char* script : {"", "0.1 tap 0.5 0.5\n"}) {
        SCOPED_TRACE(script);
        test::TestEngine e(*script ? "offscreen_timed_shot_script" : "offscreen_timed_shot");
        eng::WindowOptions o;
        if (*script) {
            o.script = e.dataDir / "run.script";
            std::ofstream(o.script) << script;
        }
        o.screenshot = e.dataDir / "shot.png";
        o.screenshotAt = 2.0;
        EXPECT_EQ(eng::RunOffscreen(*e, o), 0);
        EXPECT_TRUE(fs::exists(o.screenshot));
        EXPECT_NEAR(eng::Time::FrameCount() * eng::Engine::kHeadlessFrame, 2.0, 0.05);
    }
}

TEST(OffscreenRun, ASizeNoPortraitPhoneHasIsShotAsTheWindowShowsIt) {
    // A window shows a picture between 9:18 and 9:16 whole between bars; a shot without a
    // window must be that same picture, not a layout stretched to a size no player sees.
    struct Case {
        int w, h, shotW, shotH;
    };
    for (const Case c : {Case{540, 960, 540, 960}, Case{1200, 800, 450, 800}, Case{400, 1000, 400, 800},
                         Case{1080, 1920, 1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        test::TestEngine e("offscreen_aspect");
        eng::Instantiate(*eng::Template::FromText(kStickScene, "stick"));
        eng::WindowOptions o;
        o.width = c.w;
        o.height = c.h;
        o.seconds = 0.1;
        o.screenshot = e.dataDir / "shot.png";
        ASSERT_EQ(eng::RunOffscreen(*e, o), 0);
        const auto shot = eng::Bitmap::LoadPng(o.screenshot);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->Width(), c.shotW);
        EXPECT_EQ(shot->Height(), c.shotH);
    }
}

TEST(Joystick, ReadsTheTouchOffsetOverTheBaseRadius) {
    test::TestEngine e("joystick_read");
    auto* root = eng::Instantiate(*eng::Template::FromText(kStickScene, "stick"));
    auto* stick = root->Find("UI/Joystick")->GetComponent<eng::Joystick>();
    e->RunFrames(1);
    eng::PointerEventData p;
    struct Case {
        glm::vec2 screen;
        glm::vec2 expected;
    } cases[] = {
        {{270 + 50, 240}, {0.5f, 0}},  // base radius 200 canvas units = 100 pixels
        {{270, 240 + 300}, {0, 1}},    // beyond the rim: length 1
        {{270 + 5, 240}, {0, 0}},      // inside the dead zone
    };
    for (const auto& c : cases) {
        p.position = c.screen;
        stick->OnDrag(p);
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-3f);
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-3f);
    }
    stick->OnPointerUp(p);
    EXPECT_EQ(stick->Direction(), glm::vec2(0));
}
