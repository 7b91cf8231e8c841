#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/log/LogCapture.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/daily/DailyGenerator.h"
#include "game/data/UserDataManager.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIDailyCard.h"
#include "game/ui/UIManager.h"
#include "tests/support/TestEngine.h"
#include "tools/DailyProver.h"

// The proof's plan, played from a fresh start as a player would, clears the day's stage,
// and the clear is the day's record and pays its gold.
TEST(DailyStage, TheProofsPlanClearsTheDayAndTheClearIsRecorded) {
    const DailyDate date(2027, 1, 2);
    DailyProver prover(RH_CONTENT_DIR, test::TempDir("daily-prove"));
    const DailyDay day = prover.Prove(date);
    ASSERT_TRUE(day.proven);
    EXPECT_LE(day.proof.straightClears, DailyProver::MAX_STRAIGHT_CLEARS);
    const auto plan = ParsePlan(day.proof.plan);
    ASSERT_FALSE(plan.empty());
    EXPECT_EQ(static_cast<int>(plan.size()), day.proof.launches);

    eng::LogCapture quiet;
    StageSession s(RH_CONTENT_DIR, test::TempDir("daily-play"));
    s.beforeStage = [&] {
        const DailyStage stage = DailyGenerator::Generate(date, day.proof.candidate);
        StageManager::instance()->SetDaily(date.ToNumber(), eng::Template::FromText(stage.templateText));
    };
    ASSERT_TRUE(s.Open(StageManager::DAILY_MODE, 1)) << s.problem;
    auto* user = UserDataManager::instance();
    const int goldBefore = user->Gold();
    Stage* stage = s.GetStage();
    s.Wait(1.0f);
    for (const auto& launch : plan) {
        ASSERT_TRUE(s.Launch(launch.angle));
        s.Fly(launch);
        s.Until([&] { return stage->IsResult(); }, 0.5f);
    }
    ASSERT_TRUE(s.Until([&] { return stage->IsResult(); }, 12));
    ASSERT_GE(stage->ClearRating(), 0) << "cleared";
    EXPECT_EQ(user->Daily().Rate(date.ToNumber()), stage->ClearRating());
    EXPECT_EQ(user->GetModeAllRate(StageManager::DAILY_MODE), 0) << "no stars of a mode";
    EXPECT_GT(user->Gold(), goldBefore);
    EXPECT_EQ(user->Daily().Streak(date.ToNumber()), 1);
}

namespace {
std::string TextOf(eng::SceneObject* root, const std::string& path) {
    eng::SceneObject* o = root ? root->Find(path) : nullptr;
    auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<none>";
}
}  // namespace

TEST(DailyStage, TheLobbyCardShowsTodaysStageItsStarsAndTheStreak) {
    eng::LogCapture quiet;
    StageSession s(RH_CONTENT_DIR, test::TempDir("daily-card"));
    ASSERT_TRUE(s.Boot()) << s.problem;
    UIDailyCard::TodayOverride() = 20270310;
    // Today's proof is in the cache already, so no child process is asked for.
    DailyProof proof;
    proof.date = DailyDate(2027, 3, 10);
    proof.version = DailyGenerator::VERSION;
    proof.candidate = 0;
    proof.tried = 1;
    proof.launches = 2;
    ASSERT_TRUE(proof.Write(UIDailyCard::CacheFolder()));
    auto* user = UserDataManager::instance();
    user->SaveDailyResult(20270308, 2, 0);
    user->SaveDailyResult(20270309, 0, 0);

    auto* card = s.GetEngine().GetScene().FindObjectOfType<UIDailyCard>(true);
    ASSERT_NE(card, nullptr);
    card->Refresh();
    ASSERT_TRUE(card->Ready());
    eng::SceneObject* root = card->Owner();
    EXPECT_EQ(TextOf(root, "Sub"), "MAR 10 - clear it in 2 launches");
    EXPECT_EQ(TextOf(root, "Streak"), "STREAK 2");
    EXPECT_TRUE(root->Find("Play")->ActiveSelf());
    EXPECT_FALSE(root->Find("Star1")->ActiveSelf()) << "today is not cleared yet";

    user->SaveDailyResult(20270310, 1, 0);
    card->Refresh();
    EXPECT_EQ(TextOf(root, "Streak"), "STREAK 3");
    EXPECT_TRUE(root->Find("Star2")->ActiveSelf());
    EXPECT_FALSE(root->Find("Star3")->ActiveSelf());

    // The card's play button starts a normal run of the day's stage.
    card->Play_OnClick();
    auto* stages = StageManager::instance();
    ASSERT_TRUE(s.Until([&] { return stages->CurrentStage() && stages->Run().StagePlay; }, 12));
    EXPECT_TRUE(stages->IsDaily());
    EXPECT_EQ(stages->StageTag(), "Daily_2027-03-10");
    UIDailyCard::TodayOverride() = 0;
}

// A windowless run's frames do not follow the clock: a card shown on a day it has no
// proof of waits for the prover once its first frames are out, so the frames after it (or a
// screenshot taken at a game time) show the day ready rather than "building" for ever;
// a prover that takes longer than the card's limit leaves the day shown unproven.
TEST(DailyStage, AWindowlessCardWaitsForItsProofUpToItsLimit) {
    eng::LogCapture quiet;
    const auto dir = test::TempDir("daily-wait");
    StageSession s(RH_CONTENT_DIR, dir);
    ASSERT_TRUE(s.Boot()) << s.problem;
    // The prover here is a stand-in that takes its time and then leaves the day's proof where the game reads it.
    DailyProof proof;
    proof.version = DailyGenerator::VERSION;
    proof.candidate = 0;
    proof.tried = 1;
    proof.launches = 2;
    struct Case {
        int day;
        const char* sleep;
        bool ready;
        const char* sub;
    } cases[] = {
        {20270311, "0.3", true, "MAR 11 - clear it in 2 launches"},
        {20270312, "30", false, "MAR 12"},
    };
    const auto prover = UIDailyCard::Prover();
    UIDailyCard::WaitForProof() = true;
    auto* card = s.GetEngine().GetScene().FindObjectOfType<UIDailyCard>(true);
    ASSERT_NE(card, nullptr);
    UIManager::instance()->LoadUI();
    ASSERT_TRUE(card->Owner()->ActiveInHierarchy()) << "the lobby is up";
    card->proofWaitSeconds = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        UIDailyCard::TodayOverride() = c.day;
        proof.date = *DailyDate::FromNumber(c.day);
        const auto made = dir / ("made-" + std::to_string(c.day));
        ASSERT_TRUE(proof.Write(made));
        const auto script = dir / ("prover-" + std::to_string(c.day) + ".sh");
        {
            std::ofstream out(script);
            out << "#!/bin/sh\nsleep " << c.sleep << "\nmkdir -p \"$4\" && cp \"" << made.string() << "\"/* \"$4\"/\n";
        }
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        UIDailyCard::Prover() = script;
        card->Owner()->SetActive(false);
        card->Owner()->SetActive(true);
        EXPECT_FALSE(card->Ready()) << "nothing is asked for before the card's first frames are out";
        const auto t0 = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 3; ++frame) s.Frame();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 10.0);
        EXPECT_EQ(card->Ready(), c.ready);
        EXPECT_EQ(TextOf(card->Owner(), "Sub"), c.sub);
        if (!c.ready) {
            EXPECT_EQ(TextOf(card->Owner(), "Status"), "NO STAGE TODAY, SORRY");
        }
    }
    UIDailyCard::WaitForProof() = false;
    UIDailyCard::Prover() = prover;
    UIDailyCard::TodayOverride() = 0;
}
