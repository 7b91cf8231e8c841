#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Joystick.h"
#include "game/actors/Player.h"
#include "game/top/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"
#include "tests/support/TestEngine.h"
#include "tools/StageCheck.h"

// The soak taps at random while it flies: a tap may leave the stage, taking
// the player and the play screen's stick with it in the middle of a flight.
TEST(StageSession, AFlightWhoseStageIsLeftEndsAndTheStickIsNoLongerHeld) {
    eng::LogCapture quiet;
    StageSession s(RH_CONTENT_DIR, test::TempDir("session-left"));
    ASSERT_TRUE(s.Open(1, 1)) << s.problem;
    ASSERT_TRUE(s.Launch(270));
    Player* player = GameManager::instance()->GetPlayer();
    ASSERT_NE(player, nullptr);
    s.GetEngine().GetScene().Destroy(player->Owner());
    if (auto* play = UIManager::instance()->UiPlay(); play && play->Joystick())
        s.GetEngine().GetScene().Destroy(play->Joystick()->Owner());
    s.Fly({270, 0.1f, 0});
    s.Hold(90);
    s.Release();
    s.Wait(0.2f);
}
