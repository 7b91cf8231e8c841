/*
 * Boots the whole game and checks when the consent panel appears, when the publisher kit starts
 * and which status it holds. Launch does the boot and presses the panel's buttons by their scene
 * path. The answer has to survive a restart, so the first test runs two engines in turn over one
 * data folder, with the singletons reset between them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/LogCapture.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/base/SingletonRegistry.h"
#include "game/top/GameBoot.h"
#include "game/top/GameManager.h"
#include "tests/support/TestEngine.h"

namespace {

const char* kPanel = "Game/UI/AdCanvas/Consent/Panel";

// The kit is looked up before the constructor body runs, so the engine must already exist when a
// Launch is made. Launch keeps only a reference and must not outlive that engine.
struct Launch {
    eng::Engine& e;
    eng::PublisherKit* kit = eng::PublisherKit::Current();
    explicit Launch(eng::Engine& engine) : e(engine) {
        BootGame(e);
        e.RunUntil([] { return GameManager::instance()->initGameCalled; }, 5);
        e.RunFrames(2);
    }
    bool PanelShown() const {
        // A panel missing from the scene counts as not shown, the same as a hidden one.
        auto* o = eng::Scene::Current()->Find(kPanel);
        return o && o->ActiveInHierarchy();
    }
    void Press(const char* button) {
        auto* o = eng::Scene::Current()->Find(std::string(kPanel) + "/Card/" + button);
        // A failed ASSERT leaves Press only; the calling test carries on.
        ASSERT_NE(o, nullptr) << button;
        o->GetComponent<eng::Button>()->Click();
        e.RunFrames(2);
    }
};

}  // namespace

// Where the consent rules apply, the first launch asks before the kit starts:
// the status is "not asked" until the player answers, and the answer is kept.
TEST(ConsentFlow, TheFirstLaunchAsksAndTheAnswerIsKeptForTheNextRuns) {
    for (const char* answer : {"Allow", "Deny"}) {
        const char* status = std::string(answer) == "Allow" ? "Granted" : "Denied";
        // Kept outside the first run's scope so that the second engine can open the same folder.
        std::filesystem::path data;
        {
            test::TestEngine te(std::string("consent_") + answer, {}, true);
            data = te.dataDir;
            eng::LogCapture log;
            Launch run(*te);
            ASSERT_NE(run.kit, nullptr);
            ASSERT_TRUE(run.kit->GdprApplies()) << "the shipped content says the rules apply";
            EXPECT_TRUE(run.PanelShown()) << answer;
            EXPECT_TRUE(run.kit->IsShowingConsent());
            EXPECT_FALSE(eng::PublisherKit::IsInitialized()) << "the kit waits for the answer";
            EXPECT_EQ(run.kit->ConsentStatus(), eng::PublisherKit::CONSENT_NOT_ASKED);
            // Waiting 3 s shows that the question does not answer itself by timing out.
            te->Advance(3);
            EXPECT_EQ(run.kit->ConsentStatus(), eng::PublisherKit::CONSENT_NOT_ASKED) << "still unanswered";
            EXPECT_EQ(log.Count("GDPR Status"), 0) << "no status is reported before the answer";
            run.Press(answer);
            EXPECT_FALSE(run.PanelShown());
            EXPECT_TRUE(eng::PublisherKit::IsInitialized());
            EXPECT_EQ(run.kit->ConsentStatus(), status);
            te->RunFrames(3);
            EXPECT_EQ(log.Count(std::string("GDPR Status : ") + status), 1) << "reported once: " << log.Joined();
        }
        // The next run over the same folder reads the answer and asks no more.
        SingletonRegistry::ResetAll();
        {
            // A plain engine is pointed at the first run's folder, so the status it reports can
            // come only from what was stored there.
            eng::EngineConfig cfg;
            cfg.contentDir = RH_CONTENT_DIR;
            cfg.dataDir = data;
            cfg.headless = true;
            eng::Engine engine(cfg);
            Launch next(engine);
            EXPECT_FALSE(next.PanelShown()) << "asked once";
            EXPECT_TRUE(eng::PublisherKit::IsInitialized());
            EXPECT_EQ(next.kit->ConsentStatus(), status);
        }
        // Done once the engine is gone, so the next answer starts with fresh singletons.
        SingletonRegistry::ResetAll();
    }
}

// Where the rules do not apply, nothing is asked and the kit starts at once.
TEST(ConsentFlow, WithoutTheConsentRulesNothingIsAsked) {
    test::TestEngine te("consent_not_applying", {}, true);
    std::ofstream(te.dataDir / "ads.json") << R"({"gdprApplies": false})";
    SingletonRegistry::ResetAll();
    // The old engine is destroyed first. Assigning the new one directly would build it while the
    // old one was still alive. The new engine then starts with ads.json already in its data
    // folder.
    te.engine.reset();
    eng::EngineConfig cfg;
    cfg.contentDir = RH_CONTENT_DIR;
    cfg.dataDir = te.dataDir;
    cfg.headless = true;
    te.engine = std::make_unique<eng::Engine>(cfg);
    Launch run(*te);
    EXPECT_FALSE(run.PanelShown());
    EXPECT_TRUE(eng::PublisherKit::IsInitialized());
    EXPECT_EQ(run.kit->ConsentStatus(), "Granted");
}
