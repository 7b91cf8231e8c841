/*
 * Drives clips, named animator states and tweens on scene objects and checks the transform they
 * leave behind. Each test makes an engine, puts the component on an object, starts it and advances
 * the engine by known amounts, reading positions, scales, events and playing flags in between.
 * Clips come from JSON text, either given directly or, for the animator, from files in a content
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestEngine.h"

namespace {

// Registers a handler under the name that the clip's event gives as its function. The numbers are
// kept in order of arrival, so a test can see both how often the event came and what it carried.
class EndEventRecorder : public eng::Component {
    RH_COMPONENT(EndEventRecorder)
public:
    std::vector<int> values;
    void Describe(eng::Fields& f) override {
        f.Handler("EndEvent", [this](int v) { values.push_back(v); });
    }
};

std::shared_ptr<eng::AnimationClip> Clip(const char* json) {
    return eng::AnimationClip::FromText(json);
}

}  // namespace

// The event sits at 0.5, the very end of the clip. The second advance carries the time past it to
// 0.75, and the event must still come, exactly once. With no wrap mode given, the clip then stops.
TEST(ClipPlayer, EndEventCallsTheBoundHandlerWithItsInteger) {
    test::TestEngine e("anim_end_event");
    auto* obj = e->GetScene().CreateObject("Loading");
    auto* rec = obj->AddComponent<EndEventRecorder>();
    auto* anim = obj->AddComponent<eng::Animation>();
    anim->AddClip(Clip(R"({ "name": "UI_Loading_01", "tracks": [
        { "property": "localPosition.y", "keys": [[0, -10], [0.5, 0]] } ],
        "events": [ { "time": 0.5, "function": "EndEvent", "int": 1 } ] })"),
                  "UI_Loading_01");
    ASSERT_TRUE(anim->Play("UI_Loading_01"));
    e->Advance(0.25f);
    EXPECT_TRUE(rec->values.empty());
    EXPECT_NEAR(obj->GetTransform()->LocalPosition().y, -5, 0.5f);
    e->Advance(0.5f);
    EXPECT_EQ(rec->values, std::vector<int>{1});
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(obj->GetTransform()->LocalPosition().y, 0);  // holds the last pose
    // Played again from the start, the event comes again, once.
    anim->Play("UI_Loading_01");
    e->Advance(1.0f);
    EXPECT_EQ(rec->values, (std::vector<int>{1, 1}));
}

// Both clips hold a constant x, 1 and 5, so a value in between can only come from blending.
// Halfway through the fade an even mix would be 3, and the bounds leave room on both sides. The
// old clip counts as playing until the fade is over.
TEST(ClipPlayer, CrossFadeEndsOnTheTargetClip) {
    test::TestEngine e("anim_crossfade");
    auto* obj = e->GetScene().CreateObject("Body");
    auto* anim = obj->AddComponent<eng::Animation>();
    anim->AddClip(Clip(R"({ "name": "Idle", "wrapMode": "Loop", "length": 1,
        "tracks": [ { "property": "localPosition.x", "keys": [[0, 1], [1, 1]] } ] })"),
                  "Idle");
    anim->AddClip(Clip(R"({ "name": "Walk", "wrapMode": "Loop", "length": 1,
        "tracks": [ { "property": "localPosition.x", "keys": [[0, 5], [1, 5]] } ] })"),
                  "Walk");
    anim->Play("Idle");
    e->RunFrames(2);
    EXPECT_FLOAT_EQ(obj->GetTransform()->LocalPosition().x, 1);
    anim->CrossFade("Walk", 0.5f);
    e->Advance(0.25f);
    const float mid = obj->GetTransform()->LocalPosition().x;
    EXPECT_GT(mid, 1.5f);
    EXPECT_LT(mid, 4.5f);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    e->Advance(0.5f);
    EXPECT_TRUE(anim->IsPlaying("Walk"));
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(obj->GetTransform()->LocalPosition().x, 5);
}

// At speed 2, half a second covers 1 second of a 2-second clip, hence 0.5. The length stays 2, as
// speed does not change it. Two more seconds run far past the end, where the scale stays at the
// last key.
TEST(ClipPlayer, SpeedAndNormalisedTime) {
    test::TestEngine e("anim_speed");
    auto* obj = e->GetScene().CreateObject("Spinner");
    auto* anim = obj->AddComponent<eng::Animation>();
    anim->AddClip(Clip(R"({ "name": "Spin", "wrapMode": "ClampForever",
        "tracks": [ { "property": "localScale.x", "keys": [[0, 0], [2, 2]] } ] })"),
                  "Spin");
    anim->Play("Spin");
    (*anim)["Spin"]->speed = 2;
    e->Advance(0.5f);
    EXPECT_NEAR((*anim)["Spin"]->normalizedTime(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ((*anim)["Spin"]->length(), 2);
    e->Advance(2);
    EXPECT_TRUE(anim->isPlaying());  // clamped, still playing
    EXPECT_FLOAT_EQ(obj->GetTransform()->LocalScale().x, 2);
}

TEST(StateAnimator, PlaysNamedStatesAndKeepsARunningOne) {
    // The clip files are written before the engine is made on this folder, so they are there when
    // the template asks for them. The states name them without the .json ending.
    const auto dir = test::TempDir("anim_animator_content");
    std::filesystem::create_directories(dir / "Anim");
    std::ofstream(dir / "Anim/Idle.json") << R"({ "name": "Idle", "length": 1,
        "tracks": [ { "property": "localPosition.y", "keys": [[0, 0], [1, 1]] } ] })";
    std::ofstream(dir / "Anim/Walk.json") << R"({ "name": "Walk", "length": 2,
        "tracks": [ { "property": "localPosition.x", "keys": [[0, 0], [2, 4]] } ] })";
    test::TestEngine e("anim_animator", dir);
    auto* obj = eng::Instantiate(*eng::Template::FromText(R"({ "name": "Walker", "components": [
        { "type": "Animator", "defaultState": "Idle", "states": [
            { "name": "Idle", "clip": "Anim/Idle" }, { "name": "Walk", "clip": "Anim/Walk", "loop": false } ] } ] })"));
    auto* an = obj->GetComponent<eng::Animator>();
    EXPECT_EQ(an->CurrentState(), "Idle");
    e->Advance(0.5f);
    EXPECT_NEAR(obj->GetTransform()->LocalPosition().y, 0.5f, 0.05f);
    an->Play("Walk");
    e->Advance(0.5f);
    an->Play("Walk");  // every step, as walkers do: it goes on, it does not restart
    e->Advance(0.5f);
    // Two advances of 0.5 make 1 second of a 2-second clip: 0.5 of its length and x at 2. Had the
    // second Play restarted it, these would be 0.25 and 1.
    EXPECT_NEAR(an->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.02f);
    EXPECT_NEAR(obj->GetTransform()->LocalPosition().x, 2, 0.1f);
    an->SetEnabled(false);
    // Left running, the clip would have moved x on to about 3 in this time.
    e->Advance(0.5f);
    EXPECT_NEAR(obj->GetTransform()->LocalPosition().x, 2, 0.1f);  // a disabled animator holds still
    an->Play("Nowhere");                                           // a log line, nothing else
    EXPECT_EQ(an->CurrentState(), "Walk");
}

// Halfway through a linear move from (0, 0) to (10, 4) the object is near (5, 2). The two advances
// add up to 1.1 seconds, past the duration of 1, so the object must stand exactly on the end value
// without overshooting, and the finish callback must have run once.
TEST(Tween, MovesItsObjectOverItsDuration) {
    test::TestEngine e("anim_tween");
    auto* obj = e->GetScene().CreateObject("Coin");
    auto* tw = obj->AddComponent<eng::Tween>();
    tw->property = "localPosition";
    tw->from = {0, 0, 0, 0};
    tw->to = {10, 4, 0, 0};
    tw->duration = 1;
    tw->curve = eng::AnimationCurve::Linear();
    int done = 0;
    tw->onFinished = [&] { ++done; };
    tw->Play();
    EXPECT_FLOAT_EQ(obj->GetTransform()->LocalPosition().x, 0);
    e->Advance(0.5f);
    EXPECT_NEAR(obj->GetTransform()->LocalPosition().x, 5, 0.2f);
    EXPECT_NEAR(obj->GetTransform()->LocalPosition().y, 2, 0.1f);
    EXPECT_TRUE(tw->IsPlaying());
    e->Advance(0.6f);
    EXPECT_FLOAT_EQ(obj->GetTransform()->LocalPosition().x, 10);
    EXPECT_FALSE(tw->IsPlaying());
    EXPECT_EQ(done, 1);
}
