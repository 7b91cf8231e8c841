#include <gtest/gtest.h>

#include <algorithm>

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
}  // namespace

// However hard it jolts, the shaken view stays inside the view at rest: the stage
// fills it, and nothing past the stage's edges shows.
TEST(CameraShake, TheShakenViewNeverLeavesTheViewAtRest) {
    test::TestEngine te("camera_shake");
    RegisterGameComponents();
    auto t = eng::Template::FromText(R"({ "name": "Cam", "components": [
        { "type": "Camera", "orthographicSize": 10 },
        { "type": "CameraShake", "amount": 0.15, "amountBomb": 0.4, "duration": 0.25 } ] })");
    eng::SceneObject* cam = eng::Instantiate(*t);
    ASSERT_NE(cam, nullptr);
    te->RunFrames(2);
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
