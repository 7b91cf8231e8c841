#include <gtest/gtest.h>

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
