/*
 * Runs live stage sessions to check bombs, the rocket punch, drowning and blasts. The bomb fixture
 * opens one stage and keeps both bombs at hand, while the other tests open the first stage and,
 * where needed, add objects from inline templates. Time passes only when a test waits, flies or
 * polls through the session, so the order of launches, drops and waits decides whether a bomb is
 * armed or a start window is over. Outcomes are read from actor flags, object references, the log
 * and the stage rating.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/actors/Bomb.h"
#include "game/actors/Enemy.h"
#include "game/actors/Missile.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Person.h"
#include "game/actors/Player.h"
#include "game/data/UserDataManager.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectManager.h"
#include "game/stage/Stage.h"
#include "game/top/GameManager.h"
#include "tests/support/TestEngine.h"
#include "tools/StageCheck.h"

namespace {

// Stage 7: two enemies under a roof, a bomb above each under a canopy; the slot between them lets a
// 232.5 degree shot from the cliff reach the left bomb.
struct BombStage : ::testing::Test {
    // Declared ahead of the session, so it is there before the stage opens and is destroyed after
    // the session.
    eng::LogCapture log;
    std::unique_ptr<StageSession> session;
    Stage* stage = nullptr;
    // This pointer and the next are plain ones into the bomb objects, so use them only while the
    // matching reference below still holds.
    Bomb* left = nullptr;
    Bomb* right = nullptr;
    // These references turn false once their object is destroyed, which is how the tests see that
    // a bomb has gone off and been removed.
    eng::Ref<eng::SceneObject> leftObj, rightObj;

    // A failed ASSERT here makes gtest skip the test body, so the tests can use the stage and both
    // bombs without checking them again.
    void SetUp() override {
        session = std::make_unique<StageSession>(RH_CONTENT_DIR, test::TempDir("bombs"));
        ASSERT_TRUE(session->Open(1, 7)) << session->problem;
        stage = session->GetStage();
        leftObj = stage->Owner()->Find("Bomb_1");
        rightObj = stage->Owner()->Find("Bomb_2");
        ASSERT_TRUE(leftObj && rightObj);
        left = leftObj->GetComponent<Bomb>();
        right = rightObj->GetComponent<Bomb>();
    }
    // Puts a 0.6 unit dynamic crate the given height above the bomb's position and lets gravity
    // bring it down. The crate belongs to the stage's object, and the caller must let time pass
    // before anything touches.
    eng::SceneObject* DropCrateOn(eng::SceneObject* bomb, float height) {
        auto t = eng::Template::FromText(R"({ "name": "Crate", "components": [
            { "type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 1 }, { "type": "BoxCollider2D", "size": [0.6, 0.6] } ] })");
        eng::SceneObject* crate = eng::Instantiate(*t, stage->Owner());
        crate->GetTransform()->SetPosition(bomb->GetTransform()->Position() + glm::vec3(0, height, 0));
        return crate;
    }
};

}  // namespace

TEST_F(BombStage, AFistStrikingABombInItsFirstSecondSetsItOffButNotItsUnarmedNeighbour) {
    // Init() is still false here, which proves the bomb is unarmed when the shot leaves.
    ASSERT_FALSE(left->Init());
    ASSERT_TRUE(session->Launch(232.5f));
    // The limit of 0.8 s keeps the whole check within the first second, so the right bomb cannot
    // have armed itself in the meantime.
    session->Until([&] { return !leftObj; }, 0.8f);
    EXPECT_FALSE(leftObj);  // gone off and removed
    EXPECT_TRUE(rightObj);  // the blast reached it before it was armed
    EXPECT_FALSE(right->IsExplosion());
}

TEST_F(BombStage, TwoArmedBombsChainAndClearTheShelter) {
    // A full second arms both bombs, the opposite starting point to the test above.
    session->Wait(1.0f);
    ASSERT_TRUE(left->Init() && right->Init());
    ASSERT_TRUE(session->Launch(232.5f));
    session->Fly({232.5f});
    session->Until([&] { return stage->IsResult(); }, 8);
    EXPECT_FALSE(leftObj);
    EXPECT_FALSE(rightObj);
    EXPECT_EQ(stage->ClearRating(), 2);
    // One launch was made, yet two deaths are logged as explosions, so the second enemy can only
    // have fallen to the chain and not to another punch.
    EXPECT_EQ(log.Count("Enemy Die : Explosion"), 2);
}

TEST_F(BombStage, AFallingCrateSetsOffOnlyAnArmedBomb) {
    ASSERT_FALSE(left->Init());
    DropCrateOn(leftObj.get(), 0.9f);
    session->Wait(0.6f);
    EXPECT_TRUE(leftObj) << "an unarmed bomb ignores the knock";
    // Together with the wait before it this makes 1.2 s since the stage opened, enough for the
    // right bomb to be armed before its crate falls.
    session->Wait(0.6f);
    ASSERT_TRUE(right->Init());
    DropCrateOn(rightObj.get(), 0.9f);
    session->Until([&] { return !rightObj; }, 1.0f);
    EXPECT_FALSE(rightObj);
}

TEST(Rocket, PassesThroughEverythingForItsFirstMomentThenExplodesOnItsFirstCollision) {
    eng::LogCapture log;
    StageSession session(RH_CONTENT_DIR, test::TempDir("rocket"));
    ASSERT_TRUE(session.Open(1, 1)) << session.problem;
    // The punch has to be equipped before the launch, because the launch creates the missile from
    // what is equipped. The check on the Missile component below confirms that item 4 gives the
    // rocket.
    UserDataManager::instance()->EquipItem(ItemType::Punch, 4);
    session.Wait(1.0f);
    ASSERT_TRUE(session.Launch(270));
    auto* flight = GameManager::instance()->GetPlayer()->MissileMove();
    ASSERT_NE(flight, nullptr);
    auto* rocket = flight->GetComponent<Missile>();
    ASSERT_NE(rocket, nullptr) << "the equipped punch is the rocket";
    EXPECT_TRUE(flight->Owner()->CompareTag("Missile"));
    auto* collider = flight->GetComponent<eng::Collider2D>();
    // The two waits bracket the change: at 0.15 s the collider is still a trigger and passes
    // through things, and at 0.25 s in all it must be solid.
    session.Wait(0.15f);
    EXPECT_TRUE(collider->IsTrigger());
    session.Wait(0.1f);
    EXPECT_FALSE(collider->IsTrigger());
    session.Until([&] { return rocket->IsCollision(); }, 3);
    EXPECT_TRUE(rocket->IsCollision());
    session.Until([&] { return session.GetStage()->IsResult(); }, 8);
    EXPECT_EQ(session.GetStage()->ClearRating(), 2) << "one blast, one launch used";
}

TEST(Water, ACharacterThatSinksInDrownsOnceWithASplash) {
    eng::LogCapture log;
    StageSession session(RH_CONTENT_DIR, test::TempDir("water"));
    ASSERT_TRUE(session.Open(1, 1)) << session.problem;
    Stage* stage = session.GetStage();
    session.Wait(1.0f);
    auto pool = eng::Template::FromText(R"({ "name": "Pool", "position": [3.2, -8],
        "components": [ { "type": "BoxCollider2D", "size": [3, 2], "isTrigger": true }, { "type": "Water" } ] })");
    eng::Instantiate(*pool, stage->Owner());
    Enemy* enemy = stage->Enemies().front().get();
    ASSERT_NE(enemy, nullptr);
    // The pool is 3 by 2 around (3.2, -8), so it spans y from -9 to -7, and -8.5 puts the enemy
    // well inside it.
    enemy->GetTransform()->SetPosition({3.2f, -8.5f, 0});  // as if the floor gave way
    session.Wait(0.1f);
    EXPECT_TRUE(enemy->isDie);
    int splashes = 0;
    // Effects without data are skipped; the others are counted by type, so an unrelated effect in
    // the scene does not spoil the count.
    for (auto* e : session.GetEngine().GetScene().FindObjectsOfType<Effect>(false))
        if (e->Data() && e->Data()->effectType == EffectType::DieWater) ++splashes;
    EXPECT_EQ(splashes, 1);
    enemy->Die({0, 0, 0});  // a second touch of the water changes nothing
    session.Until([&] { return stage->IsResult(); }, 6);
    EXPECT_TRUE(stage->IsClear());
    EXPECT_EQ(stage->ClearRating(), 2) << "no launch used: the best rating there is, three stars";
}

TEST(BombBlast, StrikesOnlyAroundTheBombNotAlongTheWayFromTheOrigin) {
    // A bomb far up and to the right, and a guard on a ledge on the line from the stage's origin
    // to it, well outside its blast: the blast must not sweep in from the origin and strike him.
    eng::LogCapture log;
    StageSession session(RH_CONTENT_DIR, test::TempDir("blast"));
    ASSERT_TRUE(session.Open(1, 1)) << session.problem;
    // The guard's ledge has its top at 2.55 + 0.25 = 2.8, exactly where he stands. The line from
    // the origin to the bomb at (4.8, 6.42) passes x = 2 at about y = 2.68, right by him, while
    // the bomb itself is about 4.6 units away.
    auto rig = eng::Template::FromText(R"({ "name": "Rig", "children": [
        { "name": "GuardLedge", "position": [2.0, 2.55], "components": [ { "type": "BoxCollider2D", "size": [1.2, 0.5] } ] },
        { "template": "Prefab/Enemy/Enemy_01", "name": "Guard", "position": [2.0, 2.8] },
        { "name": "BombLedge", "position": [4.8, 5.75], "components": [ { "type": "BoxCollider2D", "size": [1.2, 0.5] } ] },
        { "template": "Prefab/Bomb/Bomb_01", "name": "Bomb", "position": [4.8, 6.42] } ] })");
    eng::SceneObject* placed = eng::Instantiate(*rig, session.GetStage()->Owner());
    ASSERT_NE(placed, nullptr);
    session.Wait(1.2f);  // past the guard's start window, so a strike would count
    auto* guard = placed->Find("Guard")->GetComponent<Enemy>();
    ASSERT_NE(guard, nullptr);
    ASSERT_FALSE(guard->isDie);
    // The bomb is set off directly, so no fist is in flight and a dead guard could only be blamed
    // on the blast.
    placed->Find("Bomb")->GetComponent<Bomb>()->OnExplosion();
    session.Wait(0.5f);
    EXPECT_FALSE(guard->isDie) << log.Joined();
}

TEST(BombBlast, ThrowsCratesAwayFromTheBombOnEitherSide) {
    // The blast's circle swallows a crate beside the bomb, so the push must come from the blast's
    // centre: taken from the touching point, it lies past the crate and throws it over the bomb.
    eng::LogCapture log;
    StageSession session(RH_CONTENT_DIR, test::TempDir("blast-crates"));
    ASSERT_TRUE(session.Open(1, 1)) << session.problem;
    Stage* stage = session.GetStage();
    session.Wait(1.0f);
    // This fragment continues an object that already has its name and position: it starts with a
    // comma and closes the object itself. Both crates share it, so they differ in nothing but
    // their side. With no gravity they stay level with the bomb, and sideways movement comes from
    // the push.
    const char* crate =
        R"(, "components": [ { "type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 0.5, "gravityScale": 0 },
        { "type": "BoxCollider2D", "size": [0.9, 0.9] }, { "type": "Struct" } ] })";
    auto rig = eng::Template::FromText(std::string(R"({ "name": "Rig", "children": [
        { "template": "Prefab/Bomb/Bomb_01", "name": "Bomb", "position": [0, 3] },
        { "name": "Left", "position": [-0.9, 3])") +
                                       crate + R"(,
        { "name": "Right", "position": [0.9, 3])" +
                                       crate + "] }");
    eng::SceneObject* placed = eng::Instantiate(*rig, stage->Owner());
    ASSERT_NE(placed, nullptr);
    auto* bomb = placed->Find("Bomb")->GetComponent<Bomb>();
    ASSERT_NE(bomb, nullptr);
    bomb->OnExplosion();
    session.Wait(0.3f);
    // Each crate starts 0.9 from the bomb, so reaching 1.2 means it was pushed at least 0.3
    // outwards. A crate thrown over the bomb would end up on the wrong side of its limit.
    EXPECT_LT(placed->Find("Left")->GetTransform()->Position().x, -1.2f);
    EXPECT_GT(placed->Find("Right")->GetTransform()->Position().x, 1.2f);
}
