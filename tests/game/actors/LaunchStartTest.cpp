/*
 * Checks what a fist may do in the first moments of a flight, when the ground or a wall is right
 * beside the player. The fixture opens a flat stage, launches, and steps frame by frame while
 * recording how low and how far right the fist got. The tests compare those extremes with the
 * edges of the ground or wall, and also check that the fist came back and that nobody died.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/actors/Enemy.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Player.h"
#include "game/stage/Stage.h"
#include "game/top/GameManager.h"
#include "tests/support/TestEngine.h"
#include "tools/StageCheck.h"

namespace {

/// Where the fist went on one flight, and whether it came home.
struct Flight {
    // The starting values lie beyond any stage position, so the first sample replaces both.
    float minY = 1e9f, maxX = -1e9f;
    bool returned = false;
};

struct LaunchStart : ::testing::Test {
    eng::LogCapture log;
    std::unique_ptr<StageSession> session;
    Stage* stage = nullptr;

    // The tests call this from inside their loops, so each case gets a fresh stage that has
    // already run for a second.
    void Open() {
        session = std::make_unique<StageSession>(RH_CONTENT_DIR, test::TempDir("launch-start"));
        ASSERT_TRUE(session->Open(1, 1)) << session->problem;  // flat ground, one enemy to the right
        stage = session->GetStage();
        session->Wait(1.0f);
    }
    Player* player() { return GameManager::instance()->GetPlayer(); }
    // Gives the arm pivot's position, or the zero vector when there is no such object; callers
    // must check for zero before using it.
    glm::vec3 Shoulder() {
        eng::SceneObject* arm = player()->Owner()->Find("Model/ArmPivot");
        return arm ? arm->GetTransform()->Position() : glm::vec3(0);
    }

    // Launches and samples the fist until the player has no missile. A refused launch, or a flight
    // still out after 8 s, leaves returned false. A negative steerAfter means the flight is never
    // steered.
    Flight Fly(const LaunchPlan& plan) {
        Flight f;
        if (!session->Launch(plan.angle)) return f;
        float t = 0;
        bool steered = false;
        while (auto* m = player()->MissileMove()) {
            // Sampled before the frame is stepped, so the launch position counts too.
            const glm::vec3 p = m->GetTransform()->Position();
            f.minY = std::min(f.minY, p.y);
            f.maxX = std::max(f.maxX, p.x);
            if (!steered && plan.steerAfter >= 0 && t >= plan.steerAfter) {
                session->Hold(plan.steerAngle);
                steered = true;
            }
            if (t > 8) return f;
            session->Frame();
            t += eng::Engine::kHeadlessFrame;
        }
        session->Release();
        f.returned = true;
        return f;
    }
};

}  // namespace

TEST_F(LaunchStart, APunchDownStopsAtTheGroundComesBackAndSparesItsCharacter) {
    // Straight down, and down then steered along under the ground, as a player might try.
    for (const LaunchPlan& plan : {LaunchPlan{180}, LaunchPlan{180, 0.25f, 300}}) {
        Open();
        // The second corner of the bounds is the upper one, so its y is the ground's surface.
        const float groundTop = stage->Owner()->Find("Ground")->GetComponent<eng::Collider2D>()->Bounds().second.y;
        const Flight f = Fly(plan);
        EXPECT_TRUE(f.returned) << plan.steerAfter;
        // A blow sinks the fist by at most a frame's travel past its edge, never its whole size.
        EXPECT_GT(f.minY, groundTop) << plan.steerAfter;
        for (auto& e : stage->Enemies()) EXPECT_FALSE(e && e->isDie) << "nothing came up under the enemy";
        session->Wait(1.5f);
        EXPECT_FALSE(player()->IsDie()) << "a blow still inside the start window spares its character";
    }
}

TEST_F(LaunchStart, AWallAgainstTheWristIsNotPassed) {
    struct Case {
        float gap;  ///< from the shoulder to the wall's middle
        const char* what;
    };
    for (Case c :
         {Case{0.35f, "the arm reaches through the wall"}, Case{1.2f, "the wall is inside the start window"}}) {
        Open();
        const glm::vec3 s = Shoulder();
        ASSERT_NE(s, glm::vec3(0)) << "the player has an arm";
        // The wall is 0.2 thick, so its far face is at wallX + 0.1, the limit checked below. It is
        // 4 high around the shoulder, which leaves 2 units above and below the line of flight.
        const float wallX = s.x + c.gap;
        eng::Instantiate(*eng::Template::FromText(fmt::format(
                             R"({{ "name": "Wall", "position": [{}, {}],
                                   "components": [ {{ "type": "BoxCollider2D", "size": [0.2, 4] }} ] }})",
                             wallX, s.y)),
                         stage->Owner());
        const Flight f = Fly({270});
        EXPECT_TRUE(f.returned) << c.what;
        EXPECT_LT(f.maxX, wallX + 0.1f) << c.what;
        for (auto& e : stage->Enemies()) EXPECT_FALSE(e && e->isDie) << c.what;
    }
}
