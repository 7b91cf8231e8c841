/*
 * Exercises the life of a pooled effect: created on demand, played for its set duration, returned
 * to an idle pool, then handed out again. The fixture writes a content folder with one effect
 * template, starts an engine over it and builds the manager from JSON, so every test starts with
 * its own manager and a host object at x = 5. The tests then drive time by hand and read the pool
 * through its idle and playing counts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/Template.h"
#include "engine/scene/Scene.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectManager.h"
#include "game/top/GameComponents.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {
struct EffectFixture : ::testing::Test {
    std::unique_ptr<test::TestEngine> te;
    EffectManager* effects = nullptr;
    Transform* host = nullptr;

    // The template file goes to disk before the engine opens the folder, and the component types
    // are registered before any JSON that names them is instantiated.
    void SetUp() override {
        auto content = test::TempDir("effect-content");
        std::filesystem::create_directories(content / "Prefab/Effect");
        std::ofstream(content / "Prefab/Effect/Blood.json")
            << R"({ "name": "Blood", "components": [ { "type": "Effect", "m_effectScale": [2, 2, 2] } ] })";
        te = std::make_unique<test::TestEngine>("effects", content);
        RegisterGameComponents();
        auto t = Template::FromText(R"({ "name": "Effects", "components": [ { "type": "EffectManager",
            "m_effectList": [ { "effectType": "BloodExplosion", "template": "Prefab/Effect/Blood", "duration": 0.5 } ] } ] })");
        Instantiate(*t);
        effects = EffectManager::instance();
        host = (*te)->GetScene().CreateObject("Host")->GetTransform();
        host->SetPosition({5, 0, 0});
    }
};
}  // namespace

TEST_F(EffectFixture, PoolsGrowOnDemandAndHandOutTheOldestIdleEffectFirst) {
    Effect* a = effects->CreateEffect(host, EffectType::BloodExplosion, {1, 0, 0}, true, true);
    Effect* b = effects->CreateEffect(host, EffectType::BloodExplosion, {0, 0, 0}, true, false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The offset is added to the host's position: 5 + 1 = 6.
    EXPECT_NEAR(a->GetTransform()->Position().x, 6, 1e-5);
    EXPECT_EQ(a->GetTransform()->Parent(), host);
    EXPECT_EQ(b->GetTransform()->Parent(), nullptr) << "not attached: left at the scene root";
    EXPECT_EQ(a->GetTransform()->LocalScale(), glm::vec3(2));
    (*te)->Advance(0.6f);
    // The 0.6 s advanced is past the 0.5 s duration, so both effects are back in the pool.
    EXPECT_EQ(effects->IdleCount(EffectType::BloodExplosion), 2u);
    EXPECT_FALSE(a->Owner()->ActiveSelf());
    // The pool is first in, first out: a comes back before b. A last-in pool would give b here.
    EXPECT_EQ(effects->CreateEffect(host, EffectType::BloodExplosion, {}, true, true), a);
    EXPECT_EQ(effects->CreateEffect(host, EffectType::BloodExplosion, {}, true, true), b);
}

TEST_F(EffectFixture, WithoutAParentTheEffectGoesStraightToItsPool) {
    Effect* e = effects->CreateEffect(nullptr, EffectType::BloodExplosion, {}, false, false);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->Owner()->ActiveSelf());
    // With no parent the caller still gets a non-null effect, but it is already inactive and
    // counted as idle, not as playing.
    EXPECT_EQ(effects->IdleCount(EffectType::BloodExplosion), 1u);
    EXPECT_EQ(effects->PlayingCount(), 0u);
}

TEST_F(EffectFixture, AnEffectDestroyedWithItsParentIsSkippedOnRelease) {
    effects->CreateEffect(host, EffectType::BloodExplosion, {}, true, true);
    effects->CreateEffect(host, EffectType::BloodExplosion, {}, true, false);
    (*te)->GetScene().DestroyImmediate(host->Owner());
    effects->ReleaseAllEffect();
    // The attached effect died with the host; only the one left at the scene root survives to be
    // pooled.
    EXPECT_EQ(effects->IdleCount(EffectType::BloodExplosion), 1u);
    EXPECT_EQ(effects->PlayingCount(), 0u);
}

TEST_F(EffectFixture, AnUnregisteredTypeIsLoggedAndGivesNothing) {
    LogCapture log;
    EXPECT_EQ(effects->CreateEffect(host, EffectType::DieWater, {}, true, true), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Effect is null : DieWater"), 1);
}

TEST_F(EffectFixture, TheWarmUpPlacesEveryEffectTemplateOnceAndDropsThemLater) {
    effects->LoadeEffects();
    auto* warm = effects->Owner()->Find("Blood");
    ASSERT_NE(warm, nullptr);
    EXPECT_FALSE(warm->ActiveSelf());
    EXPECT_EQ(warm->GetTransform()->Position(), glm::vec3(1000));
    (*te)->Advance(2.1f);
    // The warm-up copy hangs under the manager, inactive and 1000 units out on each axis, and is
    // gone within 2.1 s.
    EXPECT_EQ(effects->Owner()->Find("Blood"), nullptr);
}
