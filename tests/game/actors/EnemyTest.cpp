/*
 * The tests boot the game, place an enemy with three hit points and set off short blasts over it,
 * then read its hit points, death flag and bar. Each blast is a separate object that is gone
 * before the next one starts, so one blast costs one point. Time matters: an enemy takes no damage
 * just after it starts.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/actors/Enemy.h"
#include "game/actors/Explosion.h"
#include "game/top/GameBoot.h"
#include "game/top/GameManager.h"
#include "game/ui/Item_Hp.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {
struct EnemyFixture : ::testing::Test {
    test::TestEngine te{"enemy"};
    Enemy* enemy = nullptr;

    void SetUp() override {
        BootGame(*te);
        // Booting goes on over several frames, so the manager must have begun its game before its
        // routines are stopped and the enemy is added.
        te->RunUntil([] { return GameManager::instance()->initGameCalled; }, 5);
        GameManager::instance()->StopAllRoutines();
        // Takes the shipped enemy and overrides its name, place and maxHP.
        auto t = Template::FromText(R"({ "template": "Prefab/Enemy/Enemy_01", "name": "Tough", "position": [0, 5],
            "components": [ { "type": "Enemy", "maxHP": 3 } ] })");
        enemy = Instantiate(*t)->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
    }
    /// A blast object of one damage over the enemy for a moment.
    void Blast() {
        auto* o = te->GetScene().CreateObject("Blast");
        o->SetTag("Explosion");
        // Kept inactive until tag, position, body and collider are all set, so it enters the scene
        // complete.
        o->SetActive(false);
        // The enemy stands at y 5. The circle of radius 0.6 around 5.9 covers 5.3 to 6.5.
        o->GetTransform()->SetPosition({0, 5.9f, 0});
        auto* body = o->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetUseFullKinematicContacts(true);
        o->AddComponent<CircleCollider2D>()->SetRadius(0.6f);
        o->AddComponent<Explosion>();
        o->SetActive(true);
        te->RunFrames(3);
        te->GetScene().DestroyImmediate(o);
        // Lets the contact end, so that the next blast counts as a new hit.
        te->RunFrames(3);
    }
};
}  // namespace

TEST_F(EnemyFixture, HitPointsGoOneBlastAtATimeAndTheBarFollows) {
    // Without this wait the first blast would do nothing and the count below would be one too
    // high.
    te->Advance(1.1f);  // past the start window
    Blast();
    EXPECT_FALSE(enemy->isDie);
    EXPECT_FLOAT_EQ(enemy->Hp(), 2);
    ASSERT_TRUE(enemy->HpBarShown());
    Blast();
    EXPECT_FALSE(enemy->isDie);
    EXPECT_FLOAT_EQ(enemy->Hp(), 1);
    Blast();
    EXPECT_TRUE(enemy->isDie);
    EXPECT_FALSE(enemy->HpBarShown()) << "the bar goes back to its pool";
}

TEST_F(EnemyFixture, NothingHurtsInTheFirstSecond) {
    // No time is advanced first, so the blast falls inside the start window.
    Blast();
    EXPECT_FALSE(enemy->isDie);
    EXPECT_FLOAT_EQ(enemy->Hp(), 3);
}
