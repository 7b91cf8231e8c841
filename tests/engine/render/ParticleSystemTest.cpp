#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEngine.h"

TEST(ParticleSystem, BurstsRateAndLifetime) {
    test::TestEngine e("particles");
    auto* obj = e->GetScene().CreateObject("Blast");
    obj->SetActive(false);
    auto* ps = obj->AddComponent<eng::ParticleSystem>();
    ps->looping = false;
    ps->duration = 1;
    ps->rateOverTime = 0;
    ps->startLifetime = 0.5f;
    ps->bursts = {{0, 12}, {0.2f, 5}};
    obj->SetActive(true);
    e->RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    e->Advance(0.25f);
    EXPECT_EQ(ps->particleCount(), 17);
    e->Advance(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    // A pooled effect shown again plays again.
    obj->SetActive(false);
    obj->SetActive(true);
    e->RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    // Emission by rate, switched off and on.
    ps->Stop(true);
    ps->bursts.clear();
    ps->looping = true;
    ps->rateOverTime = 20;
    ps->startLifetime = 5;
    ps->Play();
    e->Advance(1.0f);
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    ps->emissionEnabled = false;
    e->Advance(1.0f);
    EXPECT_NEAR(ps->particleCount(), 20, 1);
}

// A stage played again in the same process draws the same particles as the
// first time, even from a system kept from before (a pooled effect), and from
// one made for the stage.
TEST(ParticleSystem, RestartedStreamsReplayTheirParticles) {
    test::TestEngine e("particles_seed");
    auto make = [&] {
        auto* obj = e->GetScene().CreateObject("Blast");
        obj->SetActive(false);
        auto* ps = obj->AddComponent<eng::ParticleSystem>();
        ps->looping = false;
        ps->playOnAwake = true;
        ps->rateOverTime = 0;
        ps->startSpeed = 1;
        ps->startSpeedMax = 4;
        ps->bursts = {{0, 16}};
        return ps;
    };
    auto burst = [&](eng::ParticleSystem* ps) {
        ps->Owner()->SetActive(false);
        ps->Owner()->SetActive(true);
        e->RunFrames(10);
        std::vector<glm::vec3> at;
        for (int i = 0; i < ps->particleCount(); ++i) at.push_back(ps->particlePosition(i));
        return at;
    };
    eng::ParticleSystem* kept = make();
    burst(kept);  // played in an earlier stage
    eng::ParticleSystem::RestartStreams();
    const auto first = burst(kept);
    const auto made = burst(make());
    ASSERT_EQ(first.size(), 16u);
    EXPECT_NE(burst(kept), first) << "within one stage each burst rolls anew";
    eng::ParticleSystem::RestartStreams();
    EXPECT_EQ(burst(kept), first) << "the kept system";
    EXPECT_EQ(burst(make()), made) << "a system made for the stage";
}
