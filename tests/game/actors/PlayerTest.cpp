/*
 * Checks when a knock kills the player and when a launch is accepted. The fixture boots the game,
 * waits for its start-up to finish, and places a lone player high up at y = 20. Balls are then
 * thrown at him in simulated time, so speed and arrival time decide whether a hit counts.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Player.h"
#include "game/stage/StageManager.h"
#include "game/top/GameBoot.h"
#include "game/top/GameManager.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {
struct PlayerFixture : ::testing::Test {
    test::TestEngine te{"player"};
    Player* player = nullptr;

    void SetUp() override {
        BootGame(*te);
        te->RunUntil([] { return GameManager::instance()->initGameCalled; }, 5);
        // Stops the manager's routines so that they do not go on working under a test that
        // supplies its own player.
        GameManager::instance()->StopAllRoutines();
        auto t =
            Template::FromText(R"({ "template": "Prefab/Character/Player_01", "name": "P", "position": [0, 20] })");
        player = Instantiate(*t)->GetComponent<Player>();
        ASSERT_NE(player, nullptr);
        GameManager::instance()->SetPlayer(player);
    }
    /// A ball sent at the character's chest with the given speed, without gravity.
    void Throw(float speed, float fromX = -1.2f) {
        auto* o = te->GetScene().CreateObject("Ball");
        // The ball is built while inactive and switched on once its place, body and collider are
        // set; its speed follows after that.
        o->SetActive(false);
        o->GetTransform()->SetPosition({fromX, 20.9f, 0});
        auto* body = o->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        o->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        o->SetActive(true);
        body->SetVelocity({speed, 0});
        te->Advance(1.5f);
        te->GetScene().DestroyImmediate(o);
    }
};
}  // namespace

TEST_F(PlayerFixture, AHardKnockAfterTheStartWindowKills) {
    Throw(3, -2.5f);  // 1.95 units to go at 3 a second: it lands after the start window
    EXPECT_TRUE(player->IsDie());
}

TEST_F(PlayerFixture, AKnockDuringTheStartWindowOrAtExactlyTheDeadlySpeedDoesNotKill) {
    // 0.25 s to arrive: inside the 0.3 s start window.
    auto* o = te->GetScene().CreateObject("Fast");
    o->SetActive(false);
    o->GetTransform()->SetPosition({-1.0f, 20.9f, 0});
    auto* body = o->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    o->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    o->SetActive(true);
    body->SetVelocity({2.6f, 0});
    // Stops at 0.28 s, still inside the 0.3 s window, so the check cannot be affected by a later
    // touch.
    te->Advance(0.28f);
    EXPECT_FALSE(player->IsDie());
    te->GetScene().DestroyImmediate(o);
    // By now 0.78 s have passed, so the window is over and only the speed of the next ball can
    // spare the player.
    te->Advance(0.5f);
    Throw(Player::DEADLY_SPEED);
    EXPECT_FALSE(player->IsDie()) << "exactly the deadly speed is not deadly";
}

TEST_F(PlayerFixture, OneLaunchAtATimeAndNoneAfterTheResult) {
    te->Advance(0.5f);
    ASSERT_TRUE(player->LaunchJoystick(270));
    EXPECT_FALSE(player->LaunchJoystick(270)) << "a flight is out";
    // Removes the flight that blocked the second launch, so the last refusal can only come from
    // the stage result.
    te->GetScene().DestroyImmediate(player->MissileMove()->Owner());
    StageManager::instance()->OnStageResult();
    EXPECT_FALSE(player->LaunchJoystick(270));
}
