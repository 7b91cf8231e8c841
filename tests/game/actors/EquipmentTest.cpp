#include <gtest/gtest.h>

#include <string>

#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Player.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/Stage.h"
#include "game/top/GameManager.h"
#include "tests/support/TestEngine.h"
#include "tools/CardRender.h"
#include "tools/StageCheck.h"
#include "tools/StagePlans.h"

// Every character and every punch of the tables plays stage 1 through with its stored plan.
TEST(Equipment, EveryCharacterAndEveryPunchClearsStageOne) {
    const char* plan = StoredPlanOf(1, 1);
    ASSERT_NE(plan, nullptr);
    StageSandbox sandbox(RH_CONTENT_DIR, test::TempDir("equip-clear"));
    for (ItemType type : {ItemType::Ch, ItemType::Punch}) {
        const int count = type == ItemType::Ch ? 8 : 6;
        for (int id = 1; id <= count; ++id) {
            bool placed = false;
            sandbox.beforeStage = [&placed, type, id] {
                // Equipped as the inventory would; the row must exist for the stage to place it.
                auto* tables = TableManager::instance();
                placed = type == ItemType::Ch ? tables->GetChInfo(id) != nullptr : tables->GetPunchInfo(id) != nullptr;
                UserDataManager::instance()->EquipItem(type, id);
            };
            const StageRun r = sandbox.Play(1, 1, ParsePlan(plan));
            const std::string what = (type == ItemType::Ch ? "character " : "punch ") + std::to_string(id);
            EXPECT_TRUE(placed) << what << " has no table row";
            EXPECT_TRUE(r.cleared) << what << ": " << r.problem;
            EXPECT_EQ(r.enemiesDead, r.enemies) << what;
        }
    }
}

namespace {
struct EquippedOnStage : ::testing::Test {
    std::unique_ptr<StageSession> session;
    Stage* stage = nullptr;

    void Open(int chId, int punchId = 1) {
        session = std::make_unique<StageSession>(RH_CONTENT_DIR, test::TempDir("equip-stage"));
        session->beforeStage = [chId, punchId] {
            UserDataManager::instance()->EquipItem(ItemType::Ch, chId);
            UserDataManager::instance()->EquipItem(ItemType::Punch, punchId);
        };
        ASSERT_TRUE(session->Open(1, 1)) << session->problem;
        stage = session->GetStage();
        session->Wait(0.5f);
    }
    Player* Current() const { return GameManager::instance()->GetPlayer(); }
};
}  // namespace

// Each character stands where the stage placed the first one, holds its punch and falls apart as a ragdoll.
TEST_F(EquippedOnStage, EachCharacterStandsHoldsItsPunchAndDiesAsARagdoll) {
    for (int id = 1; id <= 8; ++id) {
        Open(id, id <= 6 ? id : 1);
        Player* p = Current();
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->Owner()->Name(), TableManager::instance()->GetChInfo(id)->name);
        ASSERT_NE(p->HeldPunch(), nullptr) << id;
        EXPECT_EQ(p->HeldPunch()->Name(), TableManager::instance()->GetPunchInfo(id <= 6 ? id : 1)->punchName);
        ASSERT_NE(p->Owner()->Find("Model"), nullptr);
        const auto parts = p->Owner()->Find("Model")->GetComponentsInChildren<eng::Rigidbody2D>(true);
        EXPECT_GE(parts.size(), 6u) << id;
        for (auto* b : parts) EXPECT_FALSE(b->Simulated()) << id << " holds still while alive";
        ASSERT_TRUE(session->Launch(270)) << id;
        EXPECT_EQ(p->MissileMove()->Owner()->Name(), TableManager::instance()->GetPunchInfo(id <= 6 ? id : 1)->name);
        p->Die(glm::vec3(0));
        session->Wait(0.1f);
        EXPECT_TRUE(p->IsDie());
        for (auto* b : parts) {
            EXPECT_TRUE(b->Simulated()) << id;
            EXPECT_FALSE(b->IsKinematic()) << id;
        }
    }
}

// Equipping another character behind the lobby swaps the stage's player in place; a row whose
// template is gone leaves a player standing (the first character) instead of none.
TEST_F(EquippedOnStage, SwappingTheCharacterKeepsItsPlaceAndNeverLeavesTheStageEmpty) {
    Open(1);
    const glm::vec3 at = Current()->GetTransform()->Position();
    UserDataManager::instance()->EquipItem(ItemType::Ch, 6);
    stage->SetStagePlayer();
    session->Wait(0.1f);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->Owner()->Name(), "Player_06");
    EXPECT_EQ(stage->GetPlayer(), Current());
    EXPECT_NEAR(Current()->GetTransform()->Position().x, at.x, 1e-4);
    EXPECT_NEAR(Current()->GetTransform()->Position().y, at.y, 1e-4);
    EXPECT_NE(Current()->HeldPunch(), nullptr);

    // A table row naming a template that does not exist.
    const_cast<TableChInfo*>(TableManager::instance()->GetChInfo(6))->name = "Player_Gone";
    eng::LogCapture log;
    stage->SetStagePlayer();
    session->Wait(0.1f);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->Owner()->Name(), "Player_01");
    EXPECT_TRUE(log.Contains("Player_Gone"));
    EXPECT_TRUE(session->Launch(270)) << "the stand-in launches";
}

// A punch row whose weapon template is gone still launches, with the first fist.
TEST_F(EquippedOnStage, APunchWithoutItsWeaponLaunchesTheFirstFist) {
    Open(1, 2);
    auto* row = const_cast<TablePunchInfo*>(TableManager::instance()->GetPunchInfo(2));
    row->name = "Punch_Gone";
    eng::LogCapture log;
    ASSERT_TRUE(session->Launch(270));
    EXPECT_EQ(Current()->MissileMove()->Owner()->Name(), "Punch_01");
    EXPECT_TRUE(log.Contains("Punch_Gone"));
}

// Each row names templates that load cleanly and a card picture of its own, unlike every other card.
TEST(Equipment, EveryRowHasCleanTemplatesAndACardOfItsOwn) {
    test::TestEngine te("equip-content");
    bool loaded = false;
    TableManager::instance()->LoadGameTable([&] { loaded = true; });
    ASSERT_TRUE(loaded);
    std::vector<std::pair<std::string, std::string>> loads;  // template or picture, and its kind
    for (const auto& c : TableManager::instance()->ChInfoList()) {
        loads.emplace_back("Prefab/Character/" + c.name, "template");
        loads.emplace_back("Image/Character/" + c.image, "picture");
    }
    for (const auto& p : TableManager::instance()->PunchInfoList()) {
        loads.emplace_back("Prefab/Punch/" + p.punchName, "template");
        loads.emplace_back("Prefab/Weapon/" + p.name, "template");
        loads.emplace_back("Image/Punch/" + p.image, "picture");
    }
    std::vector<std::pair<std::string, eng::Bitmap>> cards;
    for (const auto& [path, kind] : loads) {
        eng::LogCapture log;
        if (kind == "template") {
            eng::SceneObject* o = eng::Instantiate(path);
            ASSERT_NE(o, nullptr) << path;
            te->GetScene().DestroyImmediate(o);
        } else {
            auto png = eng::Bitmap::LoadPng(std::filesystem::path(RH_CONTENT_DIR) / (path + ".png"));
            ASSERT_TRUE(png.has_value()) << path;
            cards.emplace_back(path, *png);
        }
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << path << ": " << log.Joined();
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << path << ": " << log.Joined();
    }
    for (size_t i = 0; i < cards.size(); ++i)
        for (size_t j = i + 1; j < cards.size(); ++j)
            EXPECT_GT(eng::Bitmap::Difference(cards[i].second, cards[j].second), 0.05)
                << cards[i].first << " looks like " << cards[j].first;
}

// A card is the picture of its template: a template changed without drawing its card again
// (build/test/tools/rh_item_cards) fails here.
TEST(Equipment, EveryCardShowsItsTemplateAsItNowLooks) {
    const auto jobs = CardJobs(RH_CONTENT_DIR);
    ASSERT_GE(jobs.size(), 15u);
    for (const auto& job : jobs) {
        const eng::Bitmap fresh = RenderCard(RH_CONTENT_DIR, job);
        ASSERT_FALSE(fresh.Empty()) << job.templatePath;
        const auto stored = eng::Bitmap::LoadPng(job.out);
        ASSERT_TRUE(stored.has_value()) << job.out;
        EXPECT_LT(eng::Bitmap::Difference(fresh, *stored), 0.01) << job.out << " no longer shows " << job.templatePath;
    }
}
