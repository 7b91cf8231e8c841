/*
 * Plays stages from start to result against a small made-up game: a five-row stage table, a scene
 * with the managers, and stage templates written to a temporary content folder. StageManager
 * places a stage, the Stage decides between clear and fail, and the result goes through
 * PlayViewAbove, where PlayViewSeen records it before passing it to the real screen. Tests cause
 * deaths and launches directly, then advance time to just before and just after each expected
 * wait. The numbers in the scene JSON therefore fix the times and ratings checked below.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/Animation.h"
#include "engine/content/Template.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "game/actors/Enemy.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Person.h"
#include "game/actors/Player.h"
#include "game/data/UserDataManager.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"
#include "game/top/GameComponents.h"
#include "game/top/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPlay.h"
#include "game/ui/UIRatePopup.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/Providing.h"

using namespace eng;

namespace {

// The fifth row has Index 5 but TypeB 17, and its template is Group_2/Stage_17. The differing
// numbers show which column names the template.
const char* kStageTable =
    "Mode,Group,Index,TypeA,TypeB,Bg\n"
    "1,1,1,1,1,G1\n1,1,2,2,2,G1\n1,1,3,3,3,G1\n1,1,4,4,4,G1\n1,2,5,5,17,G2\n";

// Several checks depend on these values: missileCount 3 gives the ratings, the 1.0 wait delays a
// clear by a second, and loadingClipSeconds 0.3 sets how soon a stage can be placed. Change one
// and the matching expectations must change too.
const char* kScene = R"({ "name": "Game", "children": [
  { "name": "StageRoot" },
  { "name": "UI", "children": [ { "name": "Play", "components": [ { "type": "UIPlay", "uiRatePopup": "UI/Play/Rate" } ],
    "children": [ { "name": "Rate", "active": false, "components": [ { "type": "UIRatePopup" } ] } ] } ] },
  { "name": "Managers", "children": [
    { "name": "GameManager", "components": [ { "type": "GameManager" } ] },
    { "name": "TableManager", "components": [ { "type": "TableManager" } ] },
    { "name": "UserDataManager", "components": [ { "type": "UserDataManager" } ] },
    { "name": "StageManager", "components": [ { "type": "StageManager", "tr_Stage": "StageRoot",
        "missileCount": 3, "checkClearWaitTime": [1.0, 1.0], "getGoldAmount": [10, 20, 30],
        "stageNoZoomInOut": 3 } ] },
    { "name": "UIManager", "components": [ { "type": "UIManager", "m_uiPlay": "UI/Play", "loadingClipSeconds": 0.3 } ] },
    { "name": "EffectManager", "components": [ { "type": "EffectManager" } ] },
    { "name": "AdsManager", "components": [ { "type": "AdsManager" } ] } ] } ] })";

/// A stage with a placeholder player, two enemies and a bystander.
const char* kStage = R"({ "name": "Stage", "components": [ { "type": "Stage", "player": "Placeholder" } ],
  "children": [
    { "name": "Placeholder", "position": [-3, 0], "components": [ { "type": "Player" } ] },
    { "name": "Enemy_1", "tag": "Enemy", "position": [3, 0], "components": [ { "type": "Enemy" } ] },
    { "name": "Enemy_2", "tag": "Enemy", "position": [4, 0], "components": [ { "type": "Enemy" } ] },
    { "name": "Person", "tag": "Person", "components": [ { "type": "Person" } ] } ] })";

/// An enemy placed in water: it drowns in the first physics step, before the stage has taken its enemy list.
const char* kDrownStage = R"({ "name": "Stage", "components": [ { "type": "Stage", "player": "Placeholder" } ],
  "children": [
    { "name": "Placeholder", "position": [-3, 0], "components": [ { "type": "Player" } ] },
    { "name": "Pond", "tag": "Metaball_liquid", "position": [3, 0],
      "components": [ { "type": "BoxCollider2D", "size": [4, 4], "isTrigger": true } ] },
    { "name": "Enemy_1", "tag": "Enemy", "position": [3, 0],
      "components": [ { "type": "Rigidbody2D", "gravityScale": 0 }, { "type": "CircleCollider2D", "radius": 0.4 },
                      { "type": "Enemy" } ] } ] })";

/// The play screen as the stage drives it, answered by the real screen, with
/// what it was last asked to show and how many results it was given.
struct PlayViewSeen final : PlayViewAbove {
    // Fetched before providing registers this object, so calls are passed to the real screen and
    // not back to this one.
    PlayViewAbove* screen = PlayViewAbove::Get();
    test::Providing<PlayViewAbove> providing{this};
    bool joystickShown = false;
    bool skipShown = false;
    int missilesShown = 0;
    int results = 0;
    bool lastClear = false;
    // -1 means no rating has been received yet; tests that wait for a second result set it back by
    // hand.
    int lastRating = -1;

    void SetDrawJoystick(bool enable) override {
        joystickShown = enable;
        if (screen) screen->SetDrawJoystick(enable);
    }
    void SetMissiles(int count) override {
        missilesShown = count;
        if (screen) screen->SetMissiles(count);
    }
    void ShowButtonSkipStage(bool show) override {
        skipShown = show;
        if (screen) screen->ShowButtonSkipStage(show);
    }
    void StageResult(bool _clear, int rating) override {
        ++results;
        lastClear = _clear;
        lastRating = rating;
        if (screen) screen->StageResult(_clear, rating);
    }
    void OnPlayExit() override {
        if (screen) screen->OnPlayExit();
    }
    bool ShowRatePopup() override { return screen && screen->ShowRatePopup(); }
    float TopBarShare() const override { return screen ? screen->TopBarShare() : 0; }
};

// play is the last member, so it is destroyed first, while the engine and the screen it forwards
// to are still there.
struct StageFlow : ::testing::Test {
    std::filesystem::path content;
    std::unique_ptr<test::TestEngine> te;
    StageManager* stages = nullptr;
    UIPlay* screen = nullptr;
    std::unique_ptr<PlayViewSeen> play;

    void SetUp() override {
        // All content is written before the engine is created over the folder.
        content = datatest::WriteContent("stage-flow", {{"Table_Stage", kStageTable}});
        for (const char* p : {"Prefab/Stage/Mode_1/Group_1/Stage_1", "Prefab/Stage/Mode_1/Group_1/Stage_2",
                              "Prefab/Stage/Mode_1/Group_1/Stage_3", "Prefab/Stage/Mode_1/Group_1/Stage_4",
                              "Prefab/Stage/Mode_1/Group_2/Stage_17"})
            datatest::WriteFile(content / (std::string(p) + ".json"), kStage);
        // launchPos, rotateArm and leftWrist are paths to the children below, so renaming a child
        // means changing its path too. The child tagged TrPunch is where the held punch ends up.
        datatest::WriteFile(content / "Prefab/Character/Player_01.json", R"({ "name": "Player_01", "tag": "Player",
            "components": [ { "type": "Player", "launchPos": "Arm/Fist", "rotateArm": "Arm", "leftWrist": "Arm/Wrist" },
                            { "type": "Animation", "playAutomatically": false, "clips": ["Anim/Clear", "Anim/Fail"] } ],
            "children": [ { "name": "Arm", "children": [ { "name": "Fist" }, { "name": "Wrist", "position": [0, 1] },
                                                         { "name": "Hand", "tag": "TrPunch" } ] } ] })");
        datatest::WriteFile(content / "Anim/Clear.json", R"({ "name": "Clear", "length": 1, "tracks": [] })");
        datatest::WriteFile(content / "Anim/Fail.json", R"({ "name": "Fail", "length": 1, "tracks": [] })");
        datatest::WriteFile(content / "Prefab/Punch/Punch_01.json", R"({ "name": "Punch_01" })");
        datatest::WriteFile(content / "Prefab/Weapon/Punch_01.json", R"({ "name": "Fist", "tag": "Punch",
            "components": [ { "type": "Rigidbody2D", "bodyType": "Kinematic" }, { "type": "CircleCollider2D", "radius": 0.3 },
                            { "type": "MissileMovement", "speed": 10, "backSpeed": 20 }, { "type": "Punch" } ] })");
        te = std::make_unique<test::TestEngine>("stage-flow", content);
        RegisterGameComponents();
        Instantiate(*Template::FromText(kScene, "Game.json"));
        bool ready = false;
        TableManager::instance()->LoadGameTable([&] { ready = true; });
        ASSERT_TRUE(ready);
        UserDataManager::instance()->Load([] {});
        stages = StageManager::instance();
        screen = UIManager::instance()->UiPlay();
        ASSERT_NE(screen, nullptr);
        // Created after the scene, so that the real play screen is already there to be found and
        // forwarded to.
        play = std::make_unique<PlayViewSeen>();
    }
    Engine& E() { return *te->engine; }
    // Returns whether the condition came true within s seconds, so callers must check the result.
    bool RunUntil(const std::function<bool()>& c, float s = 5) { return E().RunUntil(c, s); }
    Stage* Placed() { return stages->CurrentStage(); }
    /// Starts the given stage and runs until its play has opened.
    Stage* Play(int stageNo) {
        stages->SetStageNo(stageNo);
        // EXPECT, because gtest's ASSERT cannot be used in a function that returns a value. After
        // a timeout the caller may get a null stage.
        EXPECT_TRUE(RunUntil([&] { return Placed() && stages->Run().StagePlay; })) << "stage " << stageNo;
        return Placed();
    }
    std::string Analytics() {
        // The file is read afresh on each call, so the text covers all events written up to that
        // moment; a missing file gives an empty string.
        std::ifstream in(te->dataDir / "analytics.jsonl");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    eng::Animation* Animator() { return GameManager::instance()->GetPlayer()->GetComponent<eng::Animation>(); }
    void Kill(const char* enemy) {
        // The flag is set directly, without a hit, so CheckClear is called by hand to make the
        // stage count its enemies again. The enemy must still exist, as Find's result is used
        // unchecked.
        Placed()->Owner()->Find(enemy)->GetComponent<Enemy>()->isDie = true;
        Placed()->CheckClear();
    }
};

}  // namespace

// Numbers run from 1 to 5 and wrap at both ends, but a chosen number past the end falls back to 1
// and not to the last stage.
TEST_F(StageFlow, StageNumbersWrapAndThePlayStageSettingWins) {
    struct Case {
        const char* what;
        int from;
        std::function<void(StageManager&)> step;
        int expected;
    } cases[] = {
        {"next from the last stage wraps to 1", 5, [](StageManager& s) { s.NextStage(true); }, 1},
        {"a chosen stage beyond the count plays 1", 2, [](StageManager& s) { s.SetStageNo(9); }, 1},
        {"previous from stage 1 goes to the last", 1, [](StageManager& s) { s.DebugPrevStage(); }, 5},
        {"debug next", 4, [](StageManager& s) { s.DebugNextStage(); }, 5},
        {"retry keeps the stage", 3, [](StageManager& s) { s.RetryStage(); }, 3},
    };
    for (const auto& c : cases) {
        stages->SetStageNo(c.from);
        // One second before and after the step lets a stage change finish, so that no case runs
        // into the next.
        E().Advance(1.0f);
        c.step(*stages);
        // Checked with no frame in between: the number changes within the call itself.
        EXPECT_EQ(stages->Run().CurrentStageNo, c.expected) << c.what;
        E().Advance(1.0f);
    }
}

TEST_F(StageFlow, TheStageTableChoosesTheTemplateAndTheEventNamesTheStage) {
    LogCapture log;
    stages->StartStage(1, 5);
    // Already set when StartStage returns, before the stage is placed.
    EXPECT_EQ(stages->Run().GoldDoubleValue, 4);
    ASSERT_TRUE(RunUntil([&] { return Placed() != nullptr; }));
    EXPECT_EQ(stages->StagePath(), "Prefab/Stage/Mode_1/Group_2/Stage_17");
    EXPECT_EQ(stages->Run().CurrentGroupNo, 2);
    // The event carries mode and stage number, 1_5, and not the 17 of the template.
    EXPECT_NE(Analytics().find(R"("event":"StageStart","params":{"StageNo":"1_5"})"), std::string::npos) << Analytics();
    EXPECT_EQ(play->missilesShown, 3);
    EXPECT_TRUE(play->skipShown);
}

TEST_F(StageFlow, TheFirstLaunchSkipsTheClosingClip) {
    stages->PrepareFirstLaunch(0);
    stages->NextStage(true);
    // One frame, then 0.05 s, then the loading routine (about 0.3 s): no
    // closing clip (0.3 s here) in between.
    E().RunFrames(1);
    EXPECT_FALSE(stages->Run().IsFirstGameStart) << "the set-up took the first launch";
    EXPECT_EQ(Placed(), nullptr);
    // 0.05 s plus 0.3 s of loading is about 0.35 s, inside the 0.45 s limit. A closing clip of 0.3
    // s would make it 0.65 s and miss it.
    EXPECT_TRUE(RunUntil([&] { return Placed() != nullptr; }, 0.45f)) << "placed without waiting for a clip";
    EXPECT_EQ(stages->Run().CurrentStageNo, 1);
}

TEST_F(StageFlow, TheEquippedCharacterReplacesThePlaceholder) {
    Stage* stage = Play(4);
    ASSERT_NE(stage, nullptr);
    Player* p = GameManager::instance()->GetPlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Owner()->Name(), "Player_01");
    EXPECT_EQ(p->Owner()->Parent(), stage->Owner());
    // The character takes over the placeholder's position, x = -3, and its parent, and the
    // placeholder is removed.
    EXPECT_NEAR(p->GetTransform()->Position().x, -3, 1e-5);
    EXPECT_EQ(stage->Owner()->Find("Placeholder"), nullptr);
    ASSERT_NE(p->HeldPunch(), nullptr);
    EXPECT_EQ(p->HeldPunch()->Parent()->Name(), "Hand");
    EXPECT_EQ(stage->Enemies().size(), 2u);
    EXPECT_TRUE(play->joystickShown);
}

TEST_F(StageFlow, AClearRecordsTheLaunchesLeftAsTheRating) {
    struct Case {
        int used;
        int rating;
    } cases[] = {{1, 2}, {3, 0}};
    // The rating is the number of launches left out of 3: one used leaves 2, three used leave 0.
    for (const auto& c : cases) {
        Play(4);
        for (int i = 0; i < c.used; ++i) stages->UseMissile();
        Kill("Enemy_1");
        Kill("Enemy_2");
        ASSERT_TRUE(RunUntil([&] { return play->lastRating >= 0 && play->results > 0; }));
        EXPECT_TRUE(play->lastClear);
        EXPECT_EQ(play->lastRating, c.rating);
        EXPECT_TRUE(Animator()->IsPlaying("Clear"));
        EXPECT_TRUE(Placed()->Owner()->Find("Person")->GetComponent<Person>()->clearPlayed);
        // The same recorder serves both cases; without this reset the second wait would end at
        // once on the first case's result.
        play->results = 0;
        play->lastRating = -1;
    }
}

TEST_F(StageFlow, EnemiesAlreadyDestroyedCountAsDead) {
    Stage* stage = Play(4);
    auto& scene = E().GetScene();
    // The objects vanish without isDie ever being set, so the stage must count an enemy that no
    // longer exists as a dead one.
    scene.DestroyImmediate(stage->Owner()->Find("Enemy_1"));
    scene.DestroyImmediate(stage->Owner()->Find("Enemy_2"));
    stage->CheckClear();
    ASSERT_TRUE(RunUntil([&] { return stage->IsResult(); }, 3));
    EXPECT_TRUE(stage->IsClear());
}

TEST_F(StageFlow, AnEnemyDrownedBeforeRegistrationClearsOnlyOncePlayHasOpened) {
    // Replaces the file written in SetUp before stage 2 is first loaded, so the stage is placed
    // with the pond.
    datatest::WriteFile(content / "Prefab/Stage/Mode_1/Group_1/Stage_2.json", kDrownStage);
    LogCapture log;
    stages->SetStageNo(2);
    bool resultBeforePlay = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition runs again and again while waiting, so it also catches a result that
            // comes while play is still closed, which a check after the wait could miss.
            if (play->results > 0 && !stages->Run().StagePlay) resultBeforePlay = true;
            return play->results > 0;
        },
        6))
        << log.Joined();
    EXPECT_TRUE(Placed()->Owner()->Find("Enemy_1")->GetComponent<Enemy>()->isDie) << "the fixture drowns its enemy";
    EXPECT_EQ(log.Count("CheckClear Enemys count : 0"), 0) << "an empty enemy list was taken for a clear";
    EXPECT_FALSE(resultBeforePlay);
    EXPECT_TRUE(play->lastClear);
    // All 3 launches are left, but the scale ends at 2.
    EXPECT_EQ(play->lastRating, 2) << "no launch used is a three-star clear, not a rating above the scale";
    EXPECT_EQ(Placed()->ClearRating(), 2);
    EXPECT_EQ(play->results, 1);
}

TEST_F(StageFlow, ManyDeathsInOneFrameGiveExactlyOneResult) {
    Stage* stage = Play(4);
    // Both flags are set before the first CheckClear, so the stage sees both deaths together; the
    // second call must not start a second clear.
    for (auto* name : {"Enemy_1", "Enemy_2"}) stage->Owner()->Find(name)->GetComponent<Enemy>()->isDie = true;
    stage->CheckClear();
    stage->CheckClear();
    stage->StartRoutine(stage->StageFail(true));  // the player dies in the same frame
    E().Advance(4.0f);
    EXPECT_EQ(play->results, 1);
    EXPECT_FALSE(play->lastClear) << "the fail was taken first, so the clear is blocked";
    const std::string events = Analytics();
    // Play starts the stage through SetStageNo, which logs no StageStart here, so the single line
    // is the fail.
    EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 1) << events;
    EXPECT_NE(events.find("StageFail"), std::string::npos) << events;
}

TEST_F(StageFlow, ADeathDuringTheClearWaitTurnsTheResultIntoAFail) {
    Stage* stage = Play(4);
    Kill("Enemy_1");
    Kill("Enemy_2");
    E().Advance(0.5f);  // the clear waits 1 s before it is recorded
    stage->StartRoutine(stage->StageFail(true));
    // 0.5 + 2.0 = 2.5 s, well past the 1 s clear wait, so a clear still pending would have shown
    // up as a second result.
    E().Advance(2.0f);
    EXPECT_EQ(play->results, 1);
    EXPECT_FALSE(play->lastClear);
    EXPECT_FALSE(Animator()->IsPlaying("Fail")) << "a death fail plays no fail animation";
}

TEST_F(StageFlow, TheFailComesThreeSecondsAfterTheLastLaunchSettles) {
    Stage* stage = Play(4);
    while (stages->Run().LaunchMissileCount > 1) stages->LaunchMissile();
    stage->CheckMissile();
    // 2.9 s and then 3.1 s in total, one step on each side of the 3 s wait.
    E().Advance(2.9f);
    EXPECT_EQ(play->results, 0);
    E().Advance(0.2f);
    EXPECT_EQ(play->results, 1);
    EXPECT_FALSE(play->lastClear);
    EXPECT_TRUE(Animator()->IsPlaying("Fail"));
}

TEST_F(StageFlow, SomethingStillMovingDelaysTheFailByAtMostThreeSeconds) {
    Stage* stage = Play(4);
    auto* mover = E().GetScene().CreateObject("Mover", stage->Owner());
    // Kept inactive while the body is added, so that it is already kinematic when it becomes
    // active. Kinematic bodies ignore gravity, so it keeps moving at a steady 1 unit per second.
    mover->SetActive(false);
    auto* body = mover->AddComponent<eng::Rigidbody2D>();
    body->SetBodyType(eng::RigidbodyType2D::Kinematic);
    mover->SetActive(true);
    body->SetVelocity({1, 0});
    while (stages->Run().LaunchMissileCount > 1) stages->LaunchMissile();
    stage->CheckMissile();
    // 3 s of waiting plus at most 3 s more for the moving body make 6 s; the checks fall at 5.9 s
    // and 6.1 s.
    E().Advance(5.9f);
    EXPECT_EQ(play->results, 0) << "still moving: no fail before 6 s";
    E().Advance(0.2f);
    EXPECT_EQ(play->results, 1);
}

TEST_F(StageFlow, AFailWaitsForTheFistToComeBack) {
    Stage* stage = Play(4);
    Player* p = GameManager::instance()->GetPlayer();
    ASSERT_TRUE(p->LaunchJoystick(270));
    MissileMovement* fist = p->MissileMove();
    ASSERT_NE(fist, nullptr);
    // The fail starts while the fist is still out. After 1 s there is no result, and once the fist
    // is destroyed two frames are enough.
    stage->StartRoutine(stage->StageFail(true));
    E().Advance(1.0f);
    EXPECT_EQ(play->results, 0);
    E().GetScene().DestroyImmediate(fist->Owner());
    E().RunFrames(2);
    EXPECT_EQ(play->results, 1);
}

TEST_F(StageFlow, TheFirstClearOfStageOneAsksForARatingFirstAndOnlyUntilAnswered) {
    Play(1);
    Kill("Enemy_1");
    Kill("Enemy_2");
    // 1 s clear wait, 0.5 s and a frame, then the 1.5 s popup delay.
    E().Advance(2.8f);
    // The delays add up to 1 + 0.5 + 1.5 = 3 s. At 2.8 s the popup is still hidden, and at 3.2 s
    // it is open.
    auto* rate = screen->UiRatePopup();
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(rate->Owner()->ActiveSelf());
    E().Advance(0.4f);
    EXPECT_TRUE(rate->Owner()->ActiveSelf());
    EXPECT_EQ(play->results, 0) << "the popup stands in for the result";
    // Created just before the close, so it holds only what closing logs.
    LogCapture shown;
    rate->Close_OnClick();
    EXPECT_EQ(shown.Count("StageResult _clear : True, rating : "), 1) << "closing it shows the result";
    // The stored value is what keeps the popup from opening on the next clear.
    EXPECT_EQ(UserDataManager::instance()->Rate(), 1);

    // The next clear of stage 1 shows its result without asking again.
    stages->RetryStage();
    ASSERT_TRUE(E().RunUntil([&] { return Placed() && stages->Run().StagePlay; }, 5));
    Kill("Enemy_1");
    Kill("Enemy_2");
    E().Advance(2.0f);
    // The result shown by closing the popup went to the screen without passing the recorder, so
    // this single count belongs to the second clear.
    EXPECT_EQ(play->results, 1) << "straight to the result";
    EXPECT_FALSE(rate->Owner()->ActiveSelf());
}

TEST_F(StageFlow, ALaterStageShowsTheJoystickWithoutTheZoom) {
    stages->SetStageNo(4);
    ASSERT_TRUE(RunUntil([&] { return Placed() != nullptr; }));
    // Stage 4 is past stageNoZoomInOut, which is 3. The joystick is still hidden when the stage is
    // placed and must appear within a second.
    EXPECT_FALSE(play->joystickShown);
    ASSERT_TRUE(RunUntil([&] { return play->joystickShown; }, 1.0f));
    EXPECT_TRUE(stages->Run().StagePlay);
}

TEST_F(StageFlow, SkippingTheLastStageRecordsItAndLeavesForTheLobby) {
    Play(5);
    GameManager::instance()->IsDebugMode = true;  // the advertisement succeeds at once
    int finished = 0;
    stages->SkipStage([&](int) { ++finished; });
    E().Advance(1.0f);
    // No stage follows the last one, so the callback is not called and the game goes to the lobby
    // instead.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(UIManager::instance()->CurrentScreen(), UIManager::Screen::Lobby);
    EXPECT_EQ(UserDataManager::instance()->GetModeLastClearStageNo(1), 5);
    EXPECT_EQ(Placed(), nullptr);
    // Neither SetStageNo nor the skip logs a stage start, so the skip must leave its own event and
    // nothing that looks like a new stage.
    EXPECT_EQ(Analytics().find("StageStart"), std::string::npos);
    EXPECT_NE(Analytics().find(R"("SkipStage","params":{"StageNo":"1_5"})"), std::string::npos);
}
