/*
 * Follows the drill item from its first count to its refill in one stage session: both starting
 * drills are spent, the empty counter opens the offer, and a rewarded ad fills it again. The
 * session supplies the engine, the player and the stored count, while the item bar itself is built
 * from a small inline template. The steps form a chain, because each expectation relies on the
 * count left by the step before it.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Player.h"
#include "game/actors/Punch.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/stage/Stage.h"
#include "game/top/GameManager.h"
#include "game/ui/UIItem.h"
#include "game/ui/UIItemPopup.h"
#include "tests/support/TestEngine.h"
#include "tools/StageCheck.h"

TEST(UIItem, TheDrillCounterStartsAtTwoNeverGoesBelowZeroAndAnAdvertisementSetsItToThree) {
    eng::LogCapture log;
    StageSession session(RH_CONTENT_DIR, test::TempDir("drill-item"));
    ASSERT_TRUE(session.Open(1, 4)) << session.problem;
    auto* kit = session.GetEngine().FindSystem<eng::PublisherKit>();
    ASSERT_NE(kit, nullptr);
    // Shortened so that the one second wait after InitializeAds covers the load, and the reward is
    // granted well inside the limit of the Until call further down.
    kit->Config().loadSeconds = 0.1f;
    kit->Config().countdownSeconds = 1.0f;
    AdsManager::instance()->InitializeAds();
    session.Wait(1.0f);
    // The string fields tie each component to a child by name. Popup starts inactive, so finding
    // it active later shows that the click at zero opened it.
    auto* bar = eng::Instantiate(*eng::Template::FromText(R"({ "name": "ItemBar",
        "components": [ { "type": "UIItem", "text_DrillCount": "Count", "m_AddDrillCount": "Badge",
                          "m_DrillNoti": "Hint", "uiItemPopup": "Popup" } ],
        "children": [ { "name": "Count", "components": [ { "type": "Text" } ] }, { "name": "Badge" }, { "name": "Hint" },
                      { "name": "Popup", "active": false, "components": [ { "type": "UIItemPopup", "uiItem": "." } ] } ] })"),
                                 session.GetStage()->Owner());
    auto* item = bar->GetComponent<UIItem>();
    auto* count = bar->Find("Count")->GetComponent<eng::Text>();
    auto* popup = bar->Find("Popup");
    item->SetInfo();
    EXPECT_EQ(count->text, "2");
    EXPECT_FALSE(bar->Find("Badge")->ActiveSelf());

    item->ItemDrill_OnClick();
    EXPECT_EQ(count->text, "1");
    EXPECT_TRUE(GameManager::instance()->GetPlayer()->IsDrillPunch());
    ASSERT_TRUE(session.Launch(90));  // into the near wall: the stage goes on
    auto* fist = GameManager::instance()->GetPlayer()->MissileMove()->GetComponent<Punch>();
    EXPECT_TRUE(fist->IsDrillPunch());
    item->ItemDrill_OnClick();  // not while the fist is out
    // Reads the stored count, not the label, to show that the refused click spent nothing: 2 - 1
    // is still 1.
    EXPECT_EQ(UserDataManager::instance()->GetDrillCount(), 1);
    session.Fly({90});
    item->ItemDrill_OnClick();
    EXPECT_EQ(count->text, "0");
    EXPECT_TRUE(bar->Find("Badge")->ActiveSelf()) << "the badge invites more uses";
    item->ItemDrill_OnClick();  // none left: the offer opens, the counter stays at 0
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_EQ(UserDataManager::instance()->GetDrillCount(), 0);

    popup->GetComponent<UIItemPopup>()->DrillAds_OnClick();
    // The order matters: wait for the grant, then close the ad, then give the game a moment. The
    // count is read only after the close, when it has gone from 0 to 3 and the offer and badge are
    // gone.
    ASSERT_TRUE(session.Until([&] { return kit->AdRewardGranted(); }, 40));
    kit->CloseAd();
    session.Wait(0.2f);
    EXPECT_EQ(UserDataManager::instance()->GetDrillCount(), UIItemPopup::ADS_DRILL_COUNT);
    EXPECT_EQ(count->text, "3");
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(bar->Find("Badge")->ActiveSelf());
}
