#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/base/GameRandom.h"
#include "game/effects/CameraShake.h"
#include "game/top/GameComponents.h"
#include "tests/support/TestEngine.h"

namespace {
struct View {
    float left, right, bottom, top;
};
View ViewOf(const eng::Camera& cam) {
    const glm::vec3 p = cam.GetTransform()->Position();
    const float h = cam.orthographicSize, w = h * cam.Aspect();
    return {p.x - w, p.x + w, p.y - h, p.y + h};
}
// The game's camera with its shake, made from content as the game scene makes it; position is
// the object's JSON "position" field, or empty for the origin.
eng::SceneObject* ShakenCamera(test::TestEngine& te, const std::string& position = "") {
    RegisterGameComponents();
    auto t = eng::Template::FromText(R"({ "name": "Cam", )" + position + R"( "components": [
        { "type": "Camera", "orthographicSize": 10 },
        { "type": "CameraShake", "amount": 0.15, "amountBomb": 0.4, "duration": 0.25 } ] })");
    eng::SceneObject* cam = eng::Instantiate(*t);
    if (cam) te->RunFrames(2);
    return cam;
}
}  // namespace

// However hard it jolts, the shaken view stays inside the view at rest: the stage
// fills it, and nothing past the stage's edges shows.
TEST(CameraShake, TheShakenViewNeverLeavesTheViewAtRest) {
    test::TestEngine te("camera_shake");
    eng::SceneObject* cam = ShakenCamera(te);
    ASSERT_NE(cam, nullptr);
    auto* camera = cam->GetComponent<eng::Camera>();
    auto* shake = cam->GetComponent<CameraShake>();
    const View rest = ViewOf(*camera);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        GameRandom::Seed(seed);
        for (bool bomb : {false, true}) {
            shake->Shake(bomb);
            for (int frame = 0; frame < 30; ++frame) {
                te->RunFrames(1);
                const View v = ViewOf(*camera);
                ASSERT_GE(v.left, rest.left - 1e-4f) << "frame " << frame;
                ASSERT_LE(v.right, rest.right + 1e-4f) << "frame " << frame;
                ASSERT_GE(v.bottom, rest.bottom - 1e-4f) << "frame " << frame;
                ASSERT_LE(v.top, rest.top + 1e-4f) << "frame " << frame;
            }
            EXPECT_FLOAT_EQ(camera->orthographicSize, 10) << "back to its size once still";
        }
    }
}

// Shakes that overlap, in any order and however they end, leave the view at its
// rest: the stage's own size and place, not a little closer after each pile-up.
TEST(CameraShake, OverlappingShakesInAnyOrderEndAtTheRestView) {
    struct Shot {
        int frame;  // frames after the first
        bool bomb;
    };
    struct Case {
        const char* name;
        std::vector<Shot> shots;
    };
    const Case cases[] = {
        {"punch and bomb in one frame", {{0, false}, {0, true}}},
        {"bomb and punch in one frame", {{0, true}, {0, false}}},
        {"a punch during a bomb", {{0, true}, {5, false}}},
        {"a bomb during a punch", {{0, false}, {5, true}}},
        {"a punch that outlasts a bomb", {{0, true}, {14, false}}},
        {"five bombs three frames apart", {{0, true}, {3, true}, {6, true}, {9, true}, {12, true}}},
        {"a second pile-up right after the first ends", {{0, true}, {2, false}, {17, true}, {18, true}}},
    };
    test::TestEngine te("camera_shake_overlap");
    eng::SceneObject* cam = ShakenCamera(te, R"("position": [0, 1, -10],)");
    ASSERT_NE(cam, nullptr);
    auto* camera = cam->GetComponent<eng::Camera>();
    auto* shake = cam->GetComponent<CameraShake>();
    const glm::vec3 origin = cam->GetTransform()->LocalPosition();
    for (const Case& c : cases) {
        for (int frame = 0; frame < 60; ++frame) {
            for (const Shot& s : c.shots)
                if (s.frame == frame) shake->Shake(s.bomb);
            te->RunFrames(1);
        }
        EXPECT_FALSE(shake->IsShaking()) << c.name;
        EXPECT_FLOAT_EQ(camera->orthographicSize, 10) << c.name;
        EXPECT_EQ(cam->GetTransform()->LocalPosition(), origin) << c.name;
    }

    // A view changed while shaking (a zoom, the next stage) is the one kept.
    shake->Shake(true);
    te->RunFrames(3);
    camera->orthographicSize = 12;
    shake->Shake(false);
    te->RunFrames(40);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12);
    EXPECT_EQ(cam->GetTransform()->LocalPosition(), origin);

    // The camera switched off mid-shake comes back at rest.
    camera->orthographicSize = 10;
    shake->Shake(true);
    te->RunFrames(3);
    cam->SetActive(false);
    cam->SetActive(true);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10);
    EXPECT_EQ(cam->GetTransform()->LocalPosition(), origin);
}
