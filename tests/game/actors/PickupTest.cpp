/*
 * Flies fists through weapon pickups and checks what each weapon changes: the hand carries a
 * person home, the glove can widen the fist, and the drill sprays and digs. Each test opens a
 * stage through the fixture, either one with its pickup built in or a plain one where Place adds
 * objects from JSON. It launches, then polls the flying fist for the weapon it has taken. The fist
 * exists only during a flight, so Fist() has to be asked after Launch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/content/Template.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/DestructibleSprite.h"
#include "game/actors/Drill.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Person.h"
#include "game/actors/Player.h"
#include "game/actors/Punch.h"
#include "game/actors/Weapon.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectManager.h"
#include "game/stage/Stage.h"
#include "game/top/GameManager.h"
#include "tests/support/TestEngine.h"
#include "tools/StageCheck.h"

namespace {

struct Pickups : ::testing::Test {
    eng::LogCapture log;
    std::unique_ptr<StageSession> session;
    Stage* stage = nullptr;

    // Called by the tests rather than from SetUp, since they need different stages and one of them
    // opens a stage twice.
    void Open(int mode, int no) {
        session = std::make_unique<StageSession>(RH_CONTENT_DIR, test::TempDir("pickups"));
        ASSERT_TRUE(session->Open(mode, no)) << session->problem;
        stage = session->GetStage();
    }
    eng::SceneObject* Place(const std::string& json) {
        return eng::Instantiate(*eng::Template::FromText(json), stage->Owner());
    }
    // Returns null when no missile is out or the missile has no Punch. The pointer belongs to the
    // current flight and must not be used after it ends.
    Punch* Fist() {
        auto* m = GameManager::instance()->GetPlayer()->MissileMove();
        return m ? m->GetComponent<Punch>() : nullptr;
    }
    // Counts the effects of one type in the scene at this moment, so ask soon after the event that
    // spawns them.
    int Effects(EffectType type) {
        int n = 0;
        for (auto* e : session->GetEngine().GetScene().FindObjectsOfType<Effect>(false))
            if (e->Data() && e->Data()->effectType == type) ++n;
        return n;
    }
};

}  // namespace

TEST_F(Pickups, AHandGrabsThePersonAndCarriesItHomeWithoutABlow) {
    Open(1, 18);  // a hand in the straight line, a person behind it, the enemy further on
    session->Wait(1.0f);
    // Held by reference because the person changes parent twice, and the reference would turn
    // false if it were destroyed on the way.
    eng::Ref<eng::SceneObject> person = stage->Owner()->Find("Person_1");
    ASSERT_TRUE(person);
    ASSERT_TRUE(session->Launch(270));
    Punch* fist = Fist();
    ASSERT_TRUE(session->Until([&] { return fist->GetWeaponType() == WeaponType::Hand; }, 1));
    EXPECT_FALSE(stage->Owner()->Find("Hand")) << "the pickup is used up";
    ASSERT_TRUE(session->Until([&] { return person && person->GetComponent<Person>()->IsGrabbed(); }, 2));
    // While carried, the person is a child of the fist, which is what moves it along; at home it
    // must go back to the stage's object or it would vanish with the fist.
    EXPECT_EQ(person->Parent(), fist->Owner());
    EXPECT_EQ(Effects(EffectType::PunchExplosion), 0);
    session->Until([&] { return !GameManager::instance()->GetPlayer()->MissileMove(); }, 4);
    // Home, the person is set down beside the player, saved for all to see.
    ASSERT_TRUE(person) << "the person stays in the stage, saved";
    EXPECT_TRUE(person->GetComponent<Person>()->IsSaved());
    EXPECT_EQ(person->Parent(), stage->Owner());
    const glm::vec3 by = GameManager::instance()->GetPlayer()->GetTransform()->Position();
    EXPECT_LT(glm::distance(person->GetTransform()->Position(), by), 1.5f);
    EXPECT_TRUE(person->Find("SavedBadge") && person->Find("SavedBadge")->ActiveSelf());
    session->Wait(1.0f);
    EXPECT_TRUE(person) << "and stays there";
    EXPECT_FALSE(person->GetComponent<Person>()->IsDie());
    EXPECT_FALSE(stage->IsResult());
    // The way is free now.
    ASSERT_TRUE(session->Launch(270));
    session->Fly({270});
    session->Until([&] { return stage->IsResult(); }, 8);
    // Fetching the person took one launch and the kill a second, so the rating is 1 instead of 2.
    EXPECT_EQ(stage->ClearRating(), 1);
}

TEST_F(Pickups, AGloveWidensTheFistOnlyWhenItNamesARadius) {
    // A scale of 0 stands for no radius given and must leave the fist as it was; 0.55 must become
    // the collider's radius itself, not a factor on the old one.
    for (float scale : {0.0f, 0.55f}) {
        Open(1, 1);
        session->Wait(1.0f);
        Place(R"({ "name": "GlovePickup", "position": [-1.2, -1.8], "components": [
            { "type": "CircleCollider2D", "radius": 0.5, "isTrigger": true },
            { "type": "Weapon", "weaponType": "Glove", "loadWeapon": "Prefab/Weapon/Glove", "colliderScale": )" +
              std::to_string(scale) + " } ] }");
        ASSERT_TRUE(session->Launch(270));
        Punch* fist = Fist();
        // Read straight after the launch, before any frame lets the fist touch the glove.
        const float before = fist->GetComponent<eng::CircleCollider2D>()->Radius();
        ASSERT_TRUE(session->Until([&] { return fist->GetWeaponType() == WeaponType::Glove; }, 1));
        EXPECT_FLOAT_EQ(fist->GetComponent<eng::CircleCollider2D>()->Radius(), scale > 0 ? scale : before);
        ASSERT_NE(fist->LoadWeapon(), nullptr);
        session->Fly({270});
        EXPECT_EQ(Effects(EffectType::GloveExplosion), 1);
    }
}

TEST_F(Pickups, ADrillSpraysOncePerNewGroundContactStopsAtTheOutlineAndBlowsOnlyOnTheEnemy) {
    Open(1, 1);
    session->Wait(1.0f);
    // Along x the fist meets the pickup at -2, dirt from -1.0 to -0.2, a gap, then dirt from 0.8
    // to 2.2 with a thin outline between 1.55 and 1.65.
    Place(R"({ "name": "DrillPickup", "position": [-2.0, -1.8], "components": [
        { "type": "CircleCollider2D", "radius": 0.4, "isTrigger": true },
        { "type": "Weapon", "weaponType": "Drill", "loadWeapon": "Prefab/Weapon/Drill" } ] })");
    Place(
        R"({ "name": "Dirt1", "tag": "Ground", "position": [-0.6, -1.8], "components": [ { "type": "BoxCollider2D", "size": [0.8, 2] } ] })");
    Place(
        R"({ "name": "Dirt2", "tag": "Ground", "position": [1.5, -1.8], "components": [ { "type": "BoxCollider2D", "size": [1.4, 2] } ] })");
    Place(R"({ "name": "Edge", "tag": "GroundOutline", "position": [1.6, -1.8], "components": [
        { "type": "BoxCollider2D", "size": [0.1, 2], "isTrigger": true }, { "type": "GroundOutline" } ] })");
    ASSERT_TRUE(session->Launch(270));
    Punch* fist = Fist();
    ASSERT_TRUE(session->Until([&] { return fist->GetDrill() != nullptr; }, 1));
    Drill* drill = fist->GetDrill();
    int bursts = 0;
    float sprayed = 0, longest = 0;
    bool was = false;
    // Starts true so that the test fails if no frame ever samples the fist just past the outline.
    bool sprayingAtEdge = true;
    while (fist && !fist->IsCollision()) {
        session->Frame();
        if (!fist->GetDrill()) break;
        const bool now = drill->IsSpraying();
        // A burst is counted when spraying goes from off to on, and its timer starts afresh. Two
        // separate dirt blocks should therefore give two bursts.
        if (now && !was) ++bursts, sprayed = 0;
        if (now) sprayed += eng::Engine::kHeadlessFrame, longest = std::max(longest, sprayed);
        // This stretch begins at the outline's far face, 1.65, and is still inside the second
        // block, which ends at 2.2. Spraying must be off here because of the outline, not because
        // the dirt has ended.
        if (fist->GetTransform()->Position().x > 1.65f && fist->GetTransform()->Position().x < 1.8f)
            sprayingAtEdge = now;
        was = now;
    }
    EXPECT_EQ(bursts, 2);
    // The margin allows for time being added in whole frames.
    EXPECT_LE(longest, Drill::BURST_TIME + 0.02f);
    EXPECT_FALSE(sprayingAtEdge);
    session->Until([&] { return stage->IsResult(); }, 8);
    EXPECT_EQ(stage->ClearRating(), 2) << "the drill went through the dirt and struck the enemy";
}

TEST_F(Pickups, ADrillTakenOnTheWayCutsATunnelThroughDiggableGround) {
    Open(1, 17);  // from a ledge, down through a drill and a mound of diggable ground to the enemy
    session->Wait(1.0f);
    auto* moundObject = stage->Owner()->Find("Mound");
    ASSERT_NE(moundObject, nullptr) << "the drill stage has its mound";
    auto* mound = moundObject->GetComponent<eng::DestructibleSprite>();
    ASSERT_NE(mound, nullptr);
    constexpr float kAim = 228;
    ASSERT_TRUE(session->Launch(kAim));
    // Where the flight crosses the mound's middle.
    const glm::vec3 from = GameManager::instance()->GetPlayer()->MissileMove()->GetTransform()->Position();
    // Angles run counterclockwise from straight up: 90 is left, 180 down, 270 right. For 228 this
    // gives about (0.74, -0.67), to the right and down.
    const glm::vec2 dir{-std::sin(glm::radians(kAim)), std::cos(glm::radians(kAim))};
    const float x = moundObject->GetTransform()->Position().x;
    // Follows the line of flight to the mound's middle: the height changes by dir.y / dir.x, about
    // -0.9, for each unit to the right.
    const glm::vec2 crossing{x, from.y + dir.y * (x - from.x) / dir.x};
    // Solid before the flight, so a hole found afterwards was cut by this fist.
    ASSERT_TRUE(mound->IsSolidAt(crossing));
    session->Fly({kAim});
    EXPECT_FALSE(mound->IsSolidAt(crossing)) << "a tunnel along the flight";
    // Ground 1.2 below the crossing must survive, which shows a tunnel and not a mound removed
    // whole.
    EXPECT_TRUE(mound->IsSolidAt(crossing - glm::vec2{0, 1.2f}));
    session->Until([&] { return stage->IsResult(); }, 8);
    EXPECT_EQ(stage->ClearRating(), 2);
}

TEST_F(Pickups, ANewFistStartsAtTheWristAndTakesNothingBetweenTheStageOriginAndIt) {
    Open(1, 1);
    session->Wait(1.0f);
    Place(R"({ "name": "GlovePickup", "position": [-1.5, -0.75], "components": [
        { "type": "CircleCollider2D", "radius": 0.5, "isTrigger": true },
        { "type": "Weapon", "weaponType": "Glove", "loadWeapon": "Prefab/Weapon/Glove" } ] })");
    ASSERT_TRUE(session->Launch(90));  // away from the pickup
    Punch* fist = Fist();
    // Long enough for a few physics steps, in which a fist that swept in from the stage origin
    // would have touched the glove.
    session->Wait(0.1f);
    EXPECT_EQ(fist->GetWeaponType(), WeaponType::Punch);
    EXPECT_TRUE(stage->Owner()->Find("GlovePickup"));
}
