#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/input/InputSystem.h"
#include "engine/scene/Transform.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Player.h"
#include "game/base/CommonFunc.h"
#include "game/stage/Stage.h"
#include "game/ui/DesktopControls.h"
#include "game/ui/LaunchJoystick.h"
#include "tests/game/ui/UITestWorld.h"

using namespace uitest;
using eng::KeyCode;

namespace {

// The stick rests at (width / 2, height / 4): 270, 240 on the 540 x 960 test screen;
// its base's radius is 95 pixels there.
constexpr glm::vec2 kKnob{270, 240};
// Let go, the aim rests on a whole degree.
constexpr float kAimTolerance = 0.01f;

float AngleGap(float a, float b) {
    return std::abs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f);
}

struct LaunchControls : ::testing::Test {
    UIWorld w{"launch_controls"};

    Player* PlayStage(int stageNo) {
        EXPECT_TRUE(w.Play(stageNo));
        EXPECT_TRUE(w.E().RunUntil([&] { return w.StickShown() && !w.ui->Loading().Shown(); }, 3));
        return GameManager::instance()->GetPlayer();
    }
    // The heading of the flying fist, as a launch angle (0 up, 90 left, 270 right).
    static float Heading(const Player* p) {
        const glm::vec3 up = p->MissileMove()->GetTransform()->Up();
        return CommonFunc::CalculateAngle({0, 0, 0}, up);
    }
    DesktopControls* Keys() const { return w.root->GetComponent<DesktopControls>(); }
    void Key(KeyCode k, int frames = 1) {
        w.Input().KeyDown(k);
        w.E().RunFrames(frames);
        w.Input().KeyUp(k);
        w.E().RunFrames(1);
    }
    // Each frame, holds the eight-way direction just past the aim on the short way
    // to the target, as a player turns the line round; lets go on arrival.
    void AimTo(float target) {
        auto* keys = Keys();
        std::vector<KeyCode> held;
        auto hold = [&](std::vector<KeyCode> keysNow) {
            for (KeyCode k : held) w.Input().KeyUp(k);
            for (KeyCode k : keysNow) w.Input().KeyDown(k);
            held = std::move(keysNow);
        };
        // Held for the long way, then taps of a degree each for the last few.
        for (int frame = 0; frame < 600; ++frame) {
            const float aim = keys->AimAngle();
            const float diff = std::fmod(target - aim + 540.0f, 360.0f) - 180.0f;
            if (std::abs(diff) <= kAimTolerance) break;
            if (std::abs(diff) < 4 && !held.empty()) {
                hold({});
                w.E().RunFrames(1);
            }
            const float toward =
                diff > 0 ? (std::floor(aim / 45.0f + 1e-3f) + 1) * 45.0f : (std::ceil(aim / 45.0f - 1e-3f) - 1) * 45.0f;
            const glm::vec2 dir{-std::sin(glm::radians(toward)), std::cos(glm::radians(toward))};
            std::vector<KeyCode> now;
            if (dir.x < -0.3f) now.push_back(KeyCode::Left);
            if (dir.x > 0.3f) now.push_back(KeyCode::Right);
            if (dir.y > 0.3f) now.push_back(KeyCode::Up);
            if (dir.y < -0.3f) now.push_back(KeyCode::Down);
            if (now != held) hold(now);
            w.E().RunFrames(1);
            if (std::abs(diff) < 4) {
                hold({});
                w.E().RunFrames(1);
            }
        }
        hold({});
        w.E().RunFrames(2);
    }
    bool Cleared() {
        w.E().RunUntil([&] { return w.stages->CurrentStage() && w.stages->CurrentStage()->IsResult(); }, 12);
        return w.stages->CurrentStage() && w.stages->CurrentStage()->IsClear();
    }
};

}  // namespace

// A press a little off the knob's centre still flies the way the finger then moves.
TEST_F(LaunchControls, ALaunchFliesTheWayTheDragGoesWhereverThePressWentDown) {
    struct Case {
        glm::vec2 pressOffset;  // pixels from the knob's centre
        glm::vec2 drag;         // pixels from the press
        float angle;
    };
    const Case cases[] = {
        {{0, 0}, {60, 0}, 270},     {{0, 10}, {60, 0}, 270},   {{0, -10}, {60, 0}, 270},  {{25, 18}, {60, 0}, 270},
        {{-40, -30}, {60, 0}, 270}, {{12, -8}, {40, 40}, 315}, {{-15, 20}, {-50, 0}, 90}, {{30, 30}, {0, 55}, 0},
    };
    for (const Case& c : cases) {
        Player* player = PlayStage(4);
        ASSERT_NE(player, nullptr);
        const glm::vec2 press = kKnob + c.pressOffset;
        w.Input().PointerDown(press);
        w.E().RunFrames(1);
        // Two steps, as a hand moves: the second passes 0.3 of the stick.
        w.Input().PointerMove(press + c.drag * 0.4f);
        w.E().RunFrames(1);
        w.Input().PointerMove(press + c.drag);
        w.E().RunFrames(2);
        ASSERT_NE(player->MissileMove(), nullptr) << "offset " << c.pressOffset.x << "," << c.pressOffset.y;
        EXPECT_LT(AngleGap(Heading(player), c.angle), 2.0f)
            << "offset " << c.pressOffset.x << "," << c.pressOffset.y << ": heading " << Heading(player);
        // Held still, the flight keeps steering the drag's way.
        for (int frame = 0; frame < 10 && player->MissileMove(); ++frame) {
            w.E().RunFrames(1);
            if (player->MissileMove() && !player->MissileMove()->Returning()) {
                EXPECT_LT(AngleGap(Heading(player), c.angle), 2.0f) << "steered off after the launch";
            }
        }
        w.Input().PointerUp(press + c.drag);
        w.E().RunFrames(2);
    }
}

// Before play opens the stick is hidden; a key, Return or a pad must not launch either.
TEST_F(LaunchControls, NoInputLaunchesBeforePlayOpens) {
    struct Case {
        const char* name;
        std::function<void(LaunchControls&)> input;
    };
    const Case cases[] = {
        {"drag",
         [](LaunchControls& t) {
             t.w.Input().PointerDown(kKnob);
             t.w.E().RunFrames(1);
             t.w.Input().PointerMove(kKnob + glm::vec2(80, 0));
             t.w.E().RunFrames(1);
             t.w.Input().PointerUp(kKnob + glm::vec2(80, 0));
             t.w.E().RunFrames(1);
         }},
        {"Space", [](LaunchControls& t) { t.Key(KeyCode::Space); }},
        {"Return", [](LaunchControls& t) { t.Key(KeyCode::Return); }},
        {"pad",
         [](LaunchControls& t) {
             t.w.Input().SetStick({1, 0});
             t.w.E().RunFrames(3);
             t.Key(KeyCode::Space);
             t.w.Input().SetStick({0, 0});
             t.w.E().RunFrames(1);
         }},
    };
    for (const Case& c : cases) {
        // Stage 1 opens with the camera's zoom: the input comes during it.
        const auto* old = w.stages->CurrentStage();
        w.stages->SetStageNo(1);
        ASSERT_TRUE(w.E().RunUntil([&] { return w.stages->CurrentStage() && w.stages->CurrentStage() != old; }, 5));
        w.E().Advance(0.2f);
        ASSERT_FALSE(w.stages->Run().StagePlay);
        const int before = w.stages->Run().MissileCount;
        c.input(*this);
        ASSERT_FALSE(w.stages->Run().StagePlay) << c.name << ": the opening outlasts the input";
        EXPECT_EQ(w.stages->Run().MissileCount, before) << c.name;
        Player* player = GameManager::instance()->GetPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->MissileMove(), nullptr) << c.name;
        // Once play opens the same input launches.
        ASSERT_TRUE(w.E().RunUntil([&] { return w.stages->Run().StagePlay && w.StickShown(); }, 5));
        c.input(*this);
        EXPECT_EQ(w.stages->Run().MissileCount, before - 1) << c.name << " once play is open";
    }
}

// The arrows turn the aim toward the held direction at a steady rate and stop
// where they are let go, so every angle can be aimed; the fist leaves along it.
TEST_F(LaunchControls, KeysAimAtEveryFifteenDegrees) {
    auto* keys = Keys();
    ASSERT_NE(keys, nullptr);
    for (int target = 0; target < 360; target += 15) {
        Player* player = PlayStage(4);
        ASSERT_NE(player, nullptr);
        w.E().RunFrames(1);
        EXPECT_FLOAT_EQ(keys->AimAngle(), keys->aimStartAngle) << "each stage opens with the same aim";
        AimTo(static_cast<float>(target));
        EXPECT_LT(AngleGap(keys->AimAngle(), static_cast<float>(target)), kAimTolerance) << "target " << target;
        EXPECT_TRUE(keys->AimLineShown()) << "target " << target;
        Key(KeyCode::Space);
        ASSERT_NE(player->MissileMove(), nullptr) << "target " << target;
        EXPECT_LT(AngleGap(Heading(player), static_cast<float>(target)), kAimTolerance + 0.1f)
            << "target " << target << ": heading " << Heading(player);
        EXPECT_FALSE(keys->AimLineShown()) << "the line gives way to the flight";
    }
}

// A new player's first drag: roughly sideways toward the enemy, from somewhere on the knob.
TEST_F(LaunchControls, StageOneClearsWithASidewaysDragStartedAnywhereOnTheKnob) {
    for (float y : {0.73f, 0.74f, 0.75f, 0.76f, 0.765f, 0.77f})
        for (float x : {0.46f, 0.5f, 0.54f}) {
            ASSERT_TRUE(w.Play(1));
            ASSERT_TRUE(w.E().RunUntil([&] { return w.StickShown(); }, 3));
            // Script coordinates: fractions of the screen from its top-left corner.
            const glm::vec2 press{x * 540, (1 - y) * 960};
            w.Input().PointerDown(press);
            w.E().RunFrames(1);
            for (int step = 1; step <= 8; ++step) {
                w.Input().PointerMove(press + glm::vec2(0.35f * 540 * static_cast<float>(step) / 8, 0));
                w.E().Advance(0.05f);
            }
            w.Input().PointerUp(press + glm::vec2(0.35f * 540, 0));
            EXPECT_TRUE(Cleared()) << "a drag from " << x << ", " << y;
        }
}

TEST_F(LaunchControls, StageTwoClearsFromTheKeysAtItsPlansAngle) {
    ASSERT_TRUE(w.Play(2));
    ASSERT_TRUE(w.E().RunUntil([&] { return w.StickShown(); }, 3));
    // A player looks before the first launch; the characters' start windows pass meanwhile.
    w.E().Advance(1.0f);
    AimTo(298);
    EXPECT_LT(AngleGap(Keys()->AimAngle(), 298), kAimTolerance);
    Key(KeyCode::Space);
    ASSERT_NE(GameManager::instance()->GetPlayer()->MissileMove(), nullptr) << "launched";
    EXPECT_TRUE(Cleared());
}
