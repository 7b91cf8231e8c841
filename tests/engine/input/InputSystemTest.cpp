/*
 * Checks that raw pointer, wheel and key calls on the InputSystem turn into per-frame touch state,
 * read back through the static Input functions. Calls made between frames show up once the next
 * frame runs, so the tests go in the order feed, run, read. The script tests parse timed text
 * commands and let Update feed the same InputSystem with pixel positions, just before the frame
 * that should see them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestEngine.h"

using eng::Input;
using eng::TouchPhase;

TEST(InputSystem, MouseGivesATouchThatBeginsMovesRestsAndEnds) {
    test::TestEngine e("input_phases");
    auto* in = e->FindSystem<eng::InputSystem>();
    in->PointerDown({100, 200});
    e->RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    e->RunFrames(1);
    // No call came in since the last frame, so the held touch turns Stationary by itself.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    in->PointerMove({110, 230});
    e->RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is taken from the last frame's position: 110 - 100 = 10 and 230 - 200 = 30.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 30));
    in->PointerUp({110, 230});
    e->RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    e->RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputSystem, APressAndReleaseBetweenTwoFramesIsStillSeen) {
    test::TestEngine e("input_quick_tap");
    auto* in = e->FindSystem<eng::InputSystem>();
    in->PointerDown({50, 50});
    // Both calls land before a single frame, so the end of the touch has to wait for the frame
    // after; applied at once, it would hide the press.
    in->PointerUp({50, 50});
    e->RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    e->RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(InputSystem, WheelAndCtrlDragPinchWithASecondTouch) {
    test::TestEngine e("input_pinch");
    auto* in = e->FindSystem<eng::InputSystem>();
    // One wheel call plays a pinch over several frames: two touches in the first two frames,
    // spreading apart, and none left after the fifth.
    in->Wheel(2, {270, 480});
    e->RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    const float d0 = Input::GetTouch(1).position.x - Input::GetTouch(0).position.x;
    e->RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    const float d1 = Input::GetTouch(1).position.x - Input::GetTouch(0).position.x;
    EXPECT_GT(d1, d0);  // wheel up spreads the fingers: zoom in
    e->RunFrames(3);
    EXPECT_EQ(Input::touchCount(), 0);
    // Ctrl held: the second finger mirrors the first about the press point.
    in->PointerDown({200, 200}, true);
    e->RunFrames(1);
    in->PointerMove({220, 200});
    e->RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // Mirrored about x = 200, a first finger at 220 puts the second at 200 - 20 = 180; y did not
    // move.
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(180, 200));
}

TEST(InputSystem, EscapeIsBackForOneFrame) {
    test::TestEngine e("input_escape");
    // No key release is sent, so the flag has to clear by itself after one frame.
    e->FindSystem<eng::InputSystem>()->KeyDown(eng::KeyCode::Escape);
    e->RunFrames(1);
    EXPECT_TRUE(Input::BackPressed());
    e->RunFrames(1);
    EXPECT_FALSE(Input::BackPressed());
}

TEST(InputScript, MalformedLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;  // start of the message
    } cases[] = {
        {"0.5 tap 0.5", "line 1: tap needs"},
        {"# a comment\n\n1 drag 0 0 1 1\n", "line 3: drag needs a duration"},
        {"1 drag 0 0 1 1 0\n", "line 1: drag needs a duration"},
        {"x tap 0.5 0.5", "line 1: expected a time"},
        {"-1 quit", "line 1: expected a time"},
        {"1 tap 1.5 0.5", "line 1: tap needs"},
        {"1 jump 0 0", "line 1: unknown command"},
        {"1 quit now", "line 1: unexpected"},
        {"1 screenshot", "line 1: screenshot needs"},
        {"1 path 0.5 0.1 0.1", "line 1: path needs two points"},
        {"1 path 0.5 0.1 0.1 0.2", "line 1: path needs two points"},
        {"1 path 0.5 0.1 0.1 0.2 0.2 5", "line 1: path points need"},
        {"1 path 0 0.1 0.1 0.2 0.2", "line 1: path needs a duration"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(eng::InputScript::Parse(c.text, &error).has_value()) << c.text;
        // Searching backwards from position 0 can match at the very start only, so this is a
        // starts-with test and the rest of the message stays free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    }
    std::string error;
    // Quit is written first but is due at 2 s, so the tap at 0.5 s comes out in front only if
    // Parse orders by time.
    auto ok =
        eng::InputScript::Parse("2 quit\n0.5 tap 0.5 0.5\n1 drag 0.5 0.75 0.6 0.4 0.5\n1.6 screenshot a.png\n", &error);
    ASSERT_TRUE(ok.has_value()) << error;
    EXPECT_EQ(ok->Commands().front().kind, eng::InputScript::Kind::Tap);  // by time
    EXPECT_EQ(ok->Commands().size(), 4u);
}

TEST(InputScript, APathBendsThroughItsPointsAtAnEvenPace) {
    test::TestEngine e("input_script_path");
    auto* in = e->FindSystem<eng::InputSystem>();
    std::string error;
    // Right along the middle for 0.25 s, then up for 0.25 s.
    auto script = eng::InputScript::Parse("0 path 0.5 0 0.5 0.5 0.5 0.5 0\n", &error);
    ASSERT_TRUE(script.has_value()) << error;
    std::vector<glm::vec2> seen;
    std::vector<std::string> shots;
    bool quit = false;
    // Forty frames reach 0.65 s, past the path's 0.5 s, so the release falls inside the loop.
    for (int i = 0; i < 40; ++i) {
        script->Update(i / 60.0, *in, 540, 960, shots, quit);
        e->Frame(1 / 60.0f);
        if (Input::touchCount() > 0) seen.push_back(Input::GetTouch(0).position);
    }
    ASSERT_GE(seen.size(), 30u);
    // The legs take equal time although they are 270 and 480 pixels long. At an even pixel speed
    // the halfway point would lie 375 pixels along, at y = 585, outside the tolerance.
    EXPECT_NEAR(seen[15].x, 270, 20) << "at the bend halfway through";
    EXPECT_NEAR(seen[15].y, 480, 20);
    EXPECT_FLOAT_EQ(seen.back().x, 270) << "released at the last point";
    // Script heights count from the top and touch heights from the bottom, so 0 becomes 960.
    EXPECT_FLOAT_EQ(seen.back().y, 960);
}

TEST(InputScript, ADragPressesMovesInEvenStepsAndReleases) {
    test::TestEngine e("input_script_drag");
    auto* in = e->FindSystem<eng::InputSystem>();
    std::string error;
    auto script = eng::InputScript::Parse("0 drag 0 0.5 1 0.5 0.5\n0.7 screenshot out.png\n0.8 quit\n", &error);
    ASSERT_TRUE(script.has_value());
    std::vector<float> xs;
    std::vector<std::string> shots;
    bool quit = false, began = false, ended = false;
    float releasedAt = -1;
    for (int i = 0; i < 60 && !quit; ++i) {
        script->Update(i / 60.0, *in, 540, 960, shots, quit);
        e->Frame(1 / 60.0f);
        if (Input::touchCount() == 0) continue;
        const auto t = Input::GetTouch(0);
        began |= t.phase == TouchPhase::Began;
        if (t.phase == TouchPhase::Ended) {
            ended = true;
            releasedAt = t.position.x;
        }
        EXPECT_FLOAT_EQ(t.position.y, 480);  // 0.5 from the top
        if (t.phase == TouchPhase::Moved) xs.push_back(t.position.x);
    }
    EXPECT_TRUE(began);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(quit);
    EXPECT_EQ(shots, std::vector<std::string>{"out.png"});
    ASSERT_GE(xs.size(), 20u);
    // 540 pixels in 0.5 s at 60 frames a second make about 18 pixels a frame. The first step is
    // the yardstick for the later ones.
    for (size_t i = 2; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], xs[1] - xs[0], 0.5f);
    EXPECT_FLOAT_EQ(releasedAt, 540);
}
