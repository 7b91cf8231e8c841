#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/stage/AspectUtility.h"
#include "game/stage/StageWall.h"
#include "tests/support/TestEngine.h"

TEST(StageWall, WallsMoveOutOnlyOnScreensWiderThanTheDesign) {
    struct Case {
        int w, h;
        float x;  ///< where a wall at x 5 ends up
    } cases[] = {
        {540, 960, 5},      // the design's 9:16
        {720, 960, 6.25f},  // 3:4: the design fills three quarters of the width; out by the quarter left
        {960, 960, 7.1875f},
        {480, 960, 5},  // narrower: the walls stay
    };
    for (const auto& c : cases) {
        test::TestEngine te("stage-wall");
        eng::Screen::SetSize(c.w, c.h);
        auto* cam = te->GetScene().CreateObject("Camera");
        cam->SetActive(false);
        cam->AddComponent<AspectUtility>();
        cam->SetActive(true);
        auto* wall = te->GetScene().CreateObject("Wall");
        wall->GetTransform()->SetPosition({5, 1, 0});
        wall->AddComponent<StageWall>();
        te->RunFrames(1);
        EXPECT_NEAR(wall->GetTransform()->Position().x, c.x, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(wall->GetTransform()->Position().y, 1, 1e-6);
        eng::Screen::Reset();
    }
}
