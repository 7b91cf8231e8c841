/*
 * Drives a rewarded advertisement from load to result and checks the number the caller's callback
 * receives: 1 for a reward, 0 for an early close, -1 for a failure. PublisherKit plays the
 * advertisement under timings set in its config, AdsManager turns its events into callback
 * results, and ErrorsShown records the error popups while passing them on. Time moves only when a
 * test runs frames, so each wait is chosen against the 0.1 s load and the 1 s countdown.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/publisher/PublisherKit.h"
#include "game/services/AdsAbove.h"
#include "game/services/AdsManager.h"
#include "game/top/GameManager.h"
#include "tests/support/Providing.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {
/// Answers the advertisement door as the game does and notes every error it is asked to show.
struct ErrorsShown final : AdsAbove {
    // Members initialise in declaration order, so the current provider is fetched before providing
    // puts this object in its place. Swapped, the lookup could return this object and ShowAdError
    // would call itself.
    AdsAbove* game = AdsAbove::Get();
    std::vector<ErrorType> shown;
    test::Providing<AdsAbove> providing{this};
    void ShowAdError(ErrorType type) override {
        shown.push_back(type);
        if (game) game->ShowAdError(type);
    }
    bool GrantWithoutAd() const override { return game && game->GrantWithoutAd(); }
};

// The engine is the first member, so it exists before errors looks up the current AdsAbove and is
// destroyed after it.
struct AdsFixture : ::testing::Test {
    test::TestEngine te{"ads"};
    PublisherKit* kit = nullptr;
    AdsManager* ads = nullptr;
    std::vector<int> results;
    ErrorsShown errors;

    void SetUp() override {
        kit = te->FindSystem<PublisherKit>();
        kit->Config().loadSeconds = 0.1f;
        kit->Config().countdownSeconds = 1.0f;
        ads = AdsManager::instance();
    }
    /// Frames of 1/60 s with the real clock moving along.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.3 s gives 18 frames even if the product lands
        // just under 18.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            te.realNow += 1.0 / 60;
            te->Frame(1.0f / 60);
        }
    }
    // A load takes 0.1 s, so 0.3 s is enough. A failed ASSERT here returns from this helper only;
    // the test body goes on.
    void Ready() {
        ads->InitializeAds();
        Run(0.3);
        ASSERT_TRUE(kit->IsRewardedAdReady());
    }
    // The callback holds this, so it must not be called after the fixture is gone.
    AdsManager::Callback Collect() {
        return [this](int r) { results.push_back(r); };
    }
};
}  // namespace

TEST_F(AdsFixture, TheRewardComesWhenTheCountdownEndsAndTheCloseReportsIt) {
    Ready();
    ads->ShowRewardAd(AdsType::RvSkipStage, Collect());
    Run(0.5);
    EXPECT_TRUE(kit->IsShowingAd());
    EXPECT_TRUE(results.empty());
    // 0.5 + 0.6 = 1.1 s, just past the 1 s countdown.
    Run(0.6);
    EXPECT_TRUE(kit->AdRewardGranted());
    kit->CloseAd();
    Run(0.1);
    EXPECT_EQ(results, std::vector<int>{1});
    Run(0.3);
    EXPECT_TRUE(kit->IsRewardedAdReady()) << "the next video loads after every showing";

    std::ifstream in(te.dataDir / "analytics.jsonl");
    std::string line;
    // Only the first line is read, so the reward's event must be the first one logged.
    std::getline(in, line);
    EXPECT_NE(line.find("\"rewarded_video_end\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"AdsType\":\"RvSkipStage\""), std::string::npos) << line;
}

TEST(AdsManager, EveryResultPathReachesTheCaller) {
    std::vector<int> results;
    struct Case {
        const char* what;
        std::function<void(AdsConfig&)> setUp;
        std::function<void(PublisherKit&)> act;  ///< what the viewer does once it shows
        // The value -2 is a marker, not a result: it makes the case wait out the countdown before
        // acting, and the result then expected is 1.
        int result;
        size_t errorPopups;
    } cases[] = {
        {"closed early", [](AdsConfig&) {}, [](PublisherKit& k) { k.CloseAd(); }, 0, 0},
        {"reward 10 ms after the close", [](AdsConfig& c) { c.rewardAfterCloseSeconds = 0.01f; },
         [](PublisherKit& k) { k.CloseAd(); }, -2, 0},
        {"failed to display", [](AdsConfig& c) { c.displayFails = true; }, [](PublisherKit&) {}, -1, 0},
        {"no network", [](AdsConfig& c) { c.network = false; }, [](PublisherKit&) {}, -1, 1},
    };
    for (const auto& c : cases) {
        test::TestEngine local("ads-case");
        ErrorsShown errors;
        auto* kit = local->FindSystem<PublisherKit>();
        kit->Config().loadSeconds = 0.1f;
        kit->Config().countdownSeconds = 1.0f;
        auto* ads = AdsManager::instance();
        ads->InitializeAds();
        auto run = [&](double s) {
            for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
                local.realNow += 1.0 / 60;
                local->Frame(1.0f / 60);
            }
        };
        run(0.3);
        // Applied after the load has finished, so the fault strikes an advertisement that was
        // ready.
        c.setUp(kit->Config());
        results.clear();
        ads->ShowRewardAd(AdsType::RvClearAddGold, [&results](int r) { results.push_back(r); });
        if (c.result == -2) {  // the countdown must end before the close gives a reward
            run(1.1);
        } else {
            run(0.2);
        }
        c.act(*kit);
        run(0.2);
        // Exactly one answer is required, even when the close and the reward arrive separately.
        ASSERT_EQ(results.size(), 1u) << c.what;
        EXPECT_EQ(results[0], c.result == -2 ? 1 : c.result) << c.what;
        EXPECT_EQ(errors.shown.size(), c.errorPopups) << c.what;
    }
}

// InitializeAds is not called, so no video is loaded. No frame runs before the checks either: the
// callback must be called inside ShowRewardAd.
TEST_F(AdsFixture, NotReadyAnswersAtOnceWithTheAdsPopupEachTime) {
    ads->ShowRewardAd(AdsType::RvPunchGet, Collect());
    ads->ShowRewardAd(AdsType::RvPunchGet, Collect());
    EXPECT_EQ(results, (std::vector<int>{-1, -1}));
    EXPECT_EQ(errors.shown, (std::vector<ErrorType>{ErrorType::Ads, ErrorType::Ads}));
}

TEST_F(AdsFixture, ALoadThatFailsIsRetriedOnceOnly) {
    kit->Config().loadFailures = -1;
    LogCapture log;
    ads->InitializeAds();
    Run(1.0);
    // One message for the first load and one for the retry; 1 s leaves room for more loads of 0.1
    // s.
    EXPECT_EQ(log.Count("RewardAd_OnLoadFailed Ad :: Error = "), 2) << log.Joined();
    EXPECT_FALSE(kit->IsRewardedAdReady());
}

TEST_F(AdsFixture, DebugModeWithAdsOffGrantsAtOnceAndInterstitialsAlwaysAnswerOne) {
    // No network and no loaded video, so the reward's 1 can come only from debug mode.
    kit->Config().network = false;
    GameManager::instance()->IsDebugMode = true;
    ads->ShowRewardAd(AdsType::RvDrillGet, Collect());
    ads->ShowInterAd(AdsType::InterExitStage, Collect());
    EXPECT_EQ(results, (std::vector<int>{1, 1}));
    EXPECT_TRUE(errors.shown.empty());
}
