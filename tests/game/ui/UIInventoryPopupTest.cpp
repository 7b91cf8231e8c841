/*
 * Checks the lobby's inventory popup: how its cells look, what a purchase or a rewarded
 * advertisement changes, and how equipping reaches a loaded stage. The helpers read a cell's look
 * from its child objects, and the tests set that against UserDataManager, which holds gold, owned
 * items and what is equipped. Advertisements need their settings first, then InitializeAds, then
 * time to load, before a cell's button is pressed. The popup holds the cells of one page at a
 * time, so cells are looked up again after a page change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/log/LogCapture.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/actors/GameAbove.h"
#include "game/actors/Player.h"
#include "game/services/AdsManager.h"
#include "game/stage/Stage.h"
#include "game/ui/Item_Character.h"
#include "game/ui/Item_Punch.h"
#include "game/ui/UIClearRewardInfo.h"
#include "game/ui/UIInventoryPopup.h"
#include "tests/game/data/SavedRecords.h"
#include "tests/game/ui/UITestWorld.h"
#include "tools/StageCheck.h"
#include "tools/StagePlans.h"

using uitest::UIWorld;

namespace {
constexpr int kSelected = 1, kAvailable = 2, kUnavailable = 3;

// What a cell or the popup shows, read from their objects as the templates name them.
template <class C>
bool Shows(const C& c, const char* path) {
    // A path that finds nothing counts as not shown.
    const eng::SceneObject* o = c->Owner()->Find(path);
    return o && o->ActiveSelf();
}
/// The cell's frame: 0 none, kSelected, kAvailable or kUnavailable.
template <class C>
int FrameOf(const C& cell) {
    // The first active background wins, in the order selected, available, unavailable.
    if (Shows(cell, "BgSelect")) return kSelected;
    if (Shows(cell, "BgAvailable")) return kAvailable;
    if (Shows(cell, "BgUnavailable")) return kUnavailable;
    return 0;
}
template <class C>
std::string PriceOf(const C& cell) {
    // Reads the price as the player sees it, with its thousands separator: "2,500", not 2500.
    // Without the object or its text the result is empty.
    const eng::SceneObject* o = cell->Owner()->Find("PriceGold/Price");
    const auto* text = o ? o->GetComponent<eng::Text>() : nullptr;
    return text ? text->text : std::string();
}

// Opens the popup on the character page of a new world, with an advertisement given time to load.
// Tests that need another advertisement set-up build their own world instead.
struct InventoryPopup : ::testing::Test {
    UIWorld w{"inventory"};
    UserDataManager* user = UserDataManager::instance();
    UIInventoryPopup* popup = nullptr;
    eng::PublisherKit* kit = nullptr;

    void SetUp() override {
        kit = w.E().FindSystem<eng::PublisherKit>();
        // Set before InitializeAds so that the first load takes 0.1 s; the 0.3 s advanced below
        // then covers it.
        kit->Config().loadSeconds = 0.1f;
        kit->Config().countdownSeconds = 1.0f;
        AdsManager::instance()->InitializeAds();
        w.AdvanceRealtime(0.3f);
        ui()->SetLobby();
        ASSERT_TRUE(UIInventoryPopup::OpenFromLobby(ItemType::Ch));
        // Kept for the whole test; one test goes back to the lobby, opens the inventory again and
        // still uses this pointer.
        popup = UIInventoryPopup::FindInLobby();
        ASSERT_NE(popup, nullptr);
    }
    UIManager* ui() const { return w.ui; }
    // Ids start at 1 and cells at 0, so Ch(3) is the cell at index 2. An id beyond the page makes
    // at() throw, as does asking for a character while the punch page is open, since that list is
    // then empty.
    Item_Character* Ch(int id) const { return popup->Characters().at(static_cast<size_t>(id - 1)).get(); }
    Item_Punch* Punch(int id) const { return popup->Hammers().at(static_cast<size_t>(id - 1)).get(); }
    // Spends the whole balance before adding, so the result does not depend on what was there:
    // with 749 left, SetGold(750) goes to 0 and then to 750.
    void SetGold(int gold) {
        user->UseGold(user->Gold());
        user->AddGoldDrop(gold);
    }
    /// Reads the saved progress back from the store.
    void Reload() {
        // Checked straight after Load, so the callback has to run before Load returns.
        bool loaded = false;
        user->Load([&] { loaded = true; });
        ASSERT_TRUE(loaded);
    }
};

// The expected look of one cell. The price is compared only where gold is true, so the other rows
// leave it empty.
struct Look {
    int id;
    bool picture, gold, ads;
    int frame;
    const char* price;
};

// Compares one cell with its row; page and id name the cell in a failure. No dot is expected in
// any row, so this suits a save with nothing newly earned.
void ExpectLooks(const InventoryItem* cell, const Look& l, const char* page) {
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Shows(cell, "Picture"), l.picture) << page << " " << l.id;
    EXPECT_EQ(Shows(cell, "PriceGold"), l.gold) << page << " " << l.id;
    EXPECT_EQ(Shows(cell, "PriceAds"), l.ads) << page << " " << l.id;
    EXPECT_EQ(FrameOf(cell), l.frame) << page << " " << l.id;
    if (l.gold) {
        EXPECT_EQ(PriceOf(cell), l.price) << page << " " << l.id;
    }
    EXPECT_FALSE(Shows(cell, "Noti")) << page << " " << l.id;
    // Only a reward item still out of reach says where it comes from.
    EXPECT_EQ(Shows(cell, "RewardHint"), !l.picture) << page << " " << l.id;
}
}  // namespace

// A fresh save: the starting items equipped, shop items on sale, reward items as silhouettes.
TEST_F(InventoryPopup, AFreshSaveShowsEveryItemInItsState) {
    // Asserted first, because the loop below indexes up to the eighth cell. In the table, 2 and 6
    // sell for gold, 4 for an advertisement, and 3, 5, 7 and 8 are still hidden.
    ASSERT_EQ(popup->Characters().size(), 8u);
    const Look chars[] = {
        {1, true, false, false, kSelected, ""},     {2, true, true, false, kUnavailable, "750"},
        {3, false, false, false, kUnavailable, ""}, {4, true, false, true, kUnavailable, ""},
        {5, false, false, false, kUnavailable, ""}, {6, true, true, false, kUnavailable, "2,500"},
        {7, false, false, false, kUnavailable, ""}, {8, false, false, false, kUnavailable, ""},
    };
    for (const auto& l : chars) ExpectLooks(Ch(l.id), l, "character");

    // Changing the tab swaps the cells: the punch list fills and the character list empties. Here
    // 2 sells for gold, 5 for an advertisement, and 3, 4 and 6 are hidden.
    popup->TabPunch_OnClick();
    EXPECT_EQ(popup->Page(), ItemType::Punch);
    ASSERT_EQ(popup->Hammers().size(), 6u);
    EXPECT_TRUE(popup->Characters().empty()) << "the other page's cells are gone";
    const Look punches[] = {
        {1, true, false, false, kSelected, ""},     {2, true, true, false, kUnavailable, "900"},
        {3, false, false, false, kUnavailable, ""}, {4, false, false, false, kUnavailable, ""},
        {5, true, false, true, kUnavailable, ""},   {6, false, false, false, kUnavailable, ""},
    };
    for (const auto& l : punches) ExpectLooks(Punch(l.id), l, "punch");
}

// A hidden reward item ignores every tap; debug mode grants and equips it.
TEST_F(InventoryPopup, AHiddenRewardItemIgnoresTapsUntilDebugModeGrantsIt) {
    // More than the 1,200 this character costs once earned, so a refused tap cannot be put down to
    // missing gold.
    SetGold(10000);
    Ch(3)->Select_OnClick();
    Ch(3)->BuyGold_OnClick();
    Ch(3)->BuyAds_OnClick();
    // Gives an advertisement time to come up, so that the check for none below means something.
    w.AdvanceRealtime(0.3f);
    EXPECT_FALSE(user->IsHaveCh(3));
    EXPECT_EQ(user->Gold(), 10000);
    EXPECT_EQ(kit->IsShowingAd(), false);

    GameManager::instance()->IsDebugMode = true;
    // The same tap as before now grants and equips, and the gold stays at 10000.
    Ch(3)->Select_OnClick();
    EXPECT_TRUE(user->IsHaveCh(3));
    EXPECT_EQ(user->EquipChId(), 3);
    EXPECT_EQ(user->Gold(), 10000);
    EXPECT_EQ(FrameOf(Ch(3)), kSelected);
    EXPECT_EQ(FrameOf(Ch(1)), kAvailable);
    // The flag sits in a singleton, so it is put back before the test ends.
    GameManager::instance()->IsDebugMode = false;
}

// Gold: one short shows the gold error and takes nothing; the exact price buys, equips and is saved once.
TEST_F(InventoryPopup, BuyingWithGoldTakesThePriceExactlyOnce) {
    // One short of the price of 750.
    SetGold(749);
    Ch(2)->BuyGold_OnClick();
    EXPECT_EQ(w.ShownErrors(), "Gold");
    EXPECT_EQ(user->Gold(), 749);
    EXPECT_FALSE(user->IsHaveCh(2));

    SetGold(750);
    Ch(2)->BuyGold_OnClick();
    EXPECT_EQ(user->Gold(), 0);
    EXPECT_TRUE(user->IsHaveCh(2));
    EXPECT_EQ(user->EquipChId(), 2);
    EXPECT_EQ(FrameOf(Ch(2)), kSelected);
    EXPECT_FALSE(Shows(Ch(2), "PriceGold"));
    // The character worn before stays owned and falls back from selected to available.
    EXPECT_EQ(FrameOf(Ch(1)), kAvailable);

    // Filled up to the price again, so a second charge would be affordable and would show as 0.
    SetGold(750);
    Ch(2)->BuyGold_OnClick();  // owned: nothing more is taken
    EXPECT_EQ(user->Gold(), 750);
    EXPECT_NE(w.Analytics().find(R"("BuyItem")"), std::string::npos);
    EXPECT_NE(w.Analytics().find(R"("Character":"2")"), std::string::npos) << w.Analytics();

    // Reading the store back shows that the purchase was saved and not just held in memory, along
    // with the 750 gold added after it.
    Reload();
    EXPECT_TRUE(user->IsHaveCh(2));
    EXPECT_EQ(user->EquipChId(), 2);
    EXPECT_EQ(user->Gold(), 750);

    // The starting character equips though it is in no owned list.
    Ch(1)->Select_OnClick();
    EXPECT_EQ(user->EquipChId(), 1);
    EXPECT_EQ(FrameOf(Ch(1)), kSelected);
    EXPECT_EQ(FrameOf(Ch(2)), kAvailable);
}

// A rewarded advertisement grants only when it is watched to the end; it never takes gold.
TEST(InventoryAds, OnlyAnEarnedAdvertisementGrantsThePunch) {
    struct Case {
        const char* what;
        // Changes the advertisement settings of its case; it runs before InitializeAds, so the
        // first load already follows them.
        std::function<void(eng::AdsConfig&)> setUp;
        bool closeEarly;
        bool granted;
        const char* error;  ///< the message on screen afterwards
    } cases[] = {
        {"watched to the end", [](eng::AdsConfig&) {}, false, true, ""},
        {"closed early", [](eng::AdsConfig&) {}, true, false, ""},
        {"no network", [](eng::AdsConfig& c) { c.network = false; }, false, false, "Internet"},
        {"not ready", [](eng::AdsConfig& c) { c.loadFailures = -1; }, false, false, "Ads"},
    };
    for (const auto& c : cases) {
        // A new world for each case, as the punch granted by the first would otherwise still be
        // owned and equipped in the next.
        UIWorld w("inventory-ads");
        auto* kit = w.E().FindSystem<eng::PublisherKit>();
        kit->Config().loadSeconds = 0.1f;
        kit->Config().countdownSeconds = 1.0f;
        c.setUp(kit->Config());
        AdsManager::instance()->InitializeAds();
        w.AdvanceRealtime(0.3f);
        auto* user = UserDataManager::instance();
        // Gives the advertisement purchase a balance it could wrongly take from.
        user->AddGoldDrop(500);
        w.ui->SetLobby();
        ASSERT_TRUE(UIInventoryPopup::OpenFromLobby(ItemType::Punch));
        auto* popup = UIInventoryPopup::FindInLobby();
        // Index 4 is punch 5, the one priced with an advertisement; the assertion below guards
        // that pairing.
        Item_Punch* cell = popup->Hammers().at(4).get();
        ASSERT_EQ(cell->PunchInfo.id, 5);
        // Starts just before the press, so the count below covers this one request.
        eng::LogCapture log;
        cell->BuyAds_OnClick();
        // The countdown is 1.0 s: 0.3 s closes the advertisement before its end, 1.3 s lets it
        // finish first.
        w.AdvanceRealtime(c.closeEarly ? 0.3f : 1.3f);
        // The cases without a network or a loaded advertisement have nothing on screen to close.
        if (kit->IsShowingAd()) kit->CloseAd();
        w.AdvanceRealtime(0.3f);
        EXPECT_EQ(user->IsHavePunch(5), c.granted) << c.what;
        // Without the reward the starting punch, 1, stays equipped.
        EXPECT_EQ(user->EquipPunchId(), c.granted ? 5 : 1) << c.what;
        EXPECT_EQ(user->Gold(), 500) << c.what;
        EXPECT_EQ(w.ShownErrors(), c.error) << c.what;
        // One result is logged in every case, failures included.
        EXPECT_EQ(log.Count("BuyAds_OnClick ShowRewardAd result : "), 1) << c.what << log.Joined();
        EXPECT_EQ(FrameOf(popup->Hammers().at(4)), c.granted ? kSelected : kUnavailable) << c.what;
        // The purchase event is expected for gold only, so an advertisement must leave none, even
        // when it grants the punch.
        EXPECT_EQ(w.Analytics().find(R"("BuyItem")"), std::string::npos) << c.what;
    }
}

// The reward track's newly earned item shows in colour with its dot and price once; the next opening shows no dot.
TEST_F(InventoryPopup, ANewlyEarnedItemShowsItsDotOnce) {
    // Two records are made: the earned list puts the item on sale, the notice list gives it the
    // dot. That is why the price outlasts the dot below.
    user->AddMaxStep(ItemType::Ch, 5);
    user->SaveInvenNoti(ItemType::Ch, 5);
    user->AddMaxStep(ItemType::Punch, 3);
    user->SaveInvenNoti(ItemType::Punch, 3);
    // Opening a page uses up its notices: the cells built now still show the dot, while the
    // character list is already empty afterwards. The punch list stays, as its page was not
    // opened.
    popup->Open(ItemType::Ch);
    EXPECT_TRUE(Shows(Ch(5), "Picture"));
    EXPECT_TRUE(Shows(Ch(5), "Noti"));
    EXPECT_TRUE(Shows(Ch(5), "PriceGold"));
    EXPECT_EQ(PriceOf(Ch(5)), "1,800");
    EXPECT_FALSE(Shows(popup, "Panel/TabCh/NotiCh"));
    EXPECT_TRUE(Shows(popup, "Panel/TabPunch/NotiPunch")) << "the other tab tells of its new item";
    EXPECT_TRUE(user->ChNotiList().empty());

    popup->Open(ItemType::Ch);
    EXPECT_FALSE(Shows(Ch(5), "Noti"));
    EXPECT_TRUE(Shows(Ch(5), "PriceGold")) << "still on offer";

    SetGold(1800);
    Ch(5)->BuyGold_OnClick();
    EXPECT_TRUE(user->IsHaveCh(5));
    // Buying moves the item from the earned list to the owned ones.
    EXPECT_FALSE(user->IsMaxStepCh(5)) << "taken off the earned list";
    EXPECT_EQ(user->Gold(), 0);
}

// Equipping behind the lobby takes effect on the loaded stage at once: the character in place, the punch in hand.
TEST_F(InventoryPopup, EquippingChangesTheLoadedStageAtOnce) {
    ASSERT_TRUE(w.Play(1));
    // Kept to compare with the new character, which has to appear where the old one stood.
    const glm::vec3 at = GameManager::instance()->GetPlayer()->GetTransform()->Position();
    ui()->SetLobby();
    ASSERT_TRUE(UIInventoryPopup::OpenFromLobby(ItemType::Ch));
    // Granted directly, so that the tap below only has to equip.
    user->AddCharacter(4);
    Ch(4)->Select_OnClick();
    w.E().RunFrames(3);
    // Fetched again after the frames have run, because the character on the stage is a different
    // object now.
    Player* p = GameManager::instance()->GetPlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Owner()->Name(), "Player_04");
    EXPECT_EQ(w.stages->CurrentStage()->GetPlayer(), p);
    EXPECT_NEAR(p->GetTransform()->Position().x, at.x, 1e-4);

    popup->TabPunch_OnClick();
    SetGold(900);
    // Buying also equips. The same player is checked straight away, without running a frame, so
    // the punch must change in the hand at once.
    Punch(2)->BuyGold_OnClick();
    ASSERT_NE(p->HeldPunch(), nullptr);
    EXPECT_EQ(p->HeldPunch()->Name(), "Punch_02");
}

namespace {
// Fixes the mode to 1, the one the session below is opened in.
bool PlayStored(StageSession& s, int stageNo) {
    return PlayStoredPlan(s, 1, stageNo);
}
}  // namespace

// A new player clears stages until the gold buys the 750-gold character, plays a stage with it,
// then gets a punch from the house advertisement and clears stage 1 with both.
TEST(InventoryFlow, GoldEarnedInPlayBuysACharacterThatThenPlays) {
    // A session with its own data folder, so the gold counted below is earned in this run.
    StageSession s(RH_CONTENT_DIR, test::TempDir("inventory-flow"));
    ASSERT_TRUE(s.Open(1, 1)) << s.problem;
    auto* kit = s.GetEngine().FindSystem<eng::PublisherKit>();
    kit->Config().loadSeconds = 0.1f;
    kit->Config().countdownSeconds = 1.0f;
    AdsManager::instance()->InitializeAds();
    auto* user = UserDataManager::instance();
    int stageNo = 1;
    // The number moves on after each clear, so the loop ends on the next stage to play: if the
    // gold is reached by clearing stage 5, stageNo is 6, and that stage is played with the new
    // character. Twenty stages are the limit.
    for (; user->Gold() < 750 && stageNo <= 20; ++stageNo) ASSERT_TRUE(PlayStored(s, stageNo)) << "stage " << stageNo;
    const int gold = user->Gold();
    ASSERT_GE(gold, 750);

    UIManager::instance()->SetLobby();
    ASSERT_TRUE(UIInventoryPopup::OpenFromLobby(ItemType::Ch));
    auto* popup = UIInventoryPopup::FindInLobby();
    // Index 1 is character 2, the one for 750 gold.
    popup->Characters().at(1)->BuyGold_OnClick();
    EXPECT_EQ(user->Gold(), gold - 750);
    EXPECT_EQ(user->EquipChId(), 2);
    ASSERT_TRUE(PlayStored(s, stageNo)) << "stage " << stageNo << " with the new character";
    EXPECT_EQ(GameAbove::Get()->GetPlayer()->Owner()->Name(), "Player_02");

    UIManager::instance()->SetLobby();
    ASSERT_TRUE(UIInventoryPopup::OpenFromLobby(ItemType::Punch));
    // The same popup pointer serves after the return to the lobby; just its page has changed.
    popup->Hammers().at(4)->BuyAds_OnClick();
    // Closing has to wait for the reward, or the advertisement would count as closed early and
    // grant nothing.
    ASSERT_TRUE(s.Until([&] { return kit->AdRewardGranted(); }, 5));
    kit->CloseAd();
    // Leaves time for the result to reach the inventory after the close.
    s.Wait(0.3f);
    EXPECT_EQ(user->EquipPunchId(), 5);
    EXPECT_TRUE(PlayStored(s, 1)) << "stage 1 with the advertisement's punch";
    EXPECT_EQ(GameAbove::Get()->GetPlayer()->HeldPunch()->Name(), "Punch_05");
}

// A reward the player declines on the clear panel waits in the inventory: in colour with its dot
// and price on the next opening of its page, without the dot on the one after.
TEST(InventoryRewards, ADeclinedRewardIsOnSaleWithItsDotOnce) {
    UIWorld w("inventory-reward");
    auto* user = UserDataManager::instance();
    ASSERT_TRUE(w.Play(2));
    auto* panel = w.play->UiClearRewardInfo();
    ASSERT_NE(panel, nullptr);
    // One step short of the value at which the reward popup shows, so the stage result below takes
    // the meter the last step.
    savedrecords::AdvanceMeterTo(*user, w.stages->Tuning().showStepClearRewardPopup - 1);
    w.play->StageResult(true, 2);
    w.E().Advance(3.0f);
    ASSERT_TRUE(w.Shown(uitest::kPlay + "/ClearReward"));
    // Declining must leave the character on the earned list, from which the inventory offers it.
    panel->NoThanks_OnClick();
    ASSERT_TRUE(user->IsMaxStepCh(3)) << "the track's first reward is character 3";

    w.ui->SetLobby();
    ASSERT_TRUE(UIInventoryPopup::OpenFromLobby(ItemType::Ch));
    auto* popup = UIInventoryPopup::FindInLobby();
    const Item_Character* cell = popup->Characters().at(2).get();
    EXPECT_TRUE(Shows(cell, "Picture"));
    EXPECT_TRUE(Shows(cell, "Noti"));
    EXPECT_TRUE(Shows(cell, "PriceGold"));
    EXPECT_EQ(PriceOf(cell), "1,200");
    // Going to the other tab and back builds the character page anew, which counts as its next
    // opening. The old cell pointer is not used past this point; it is looked up again below.
    popup->TabPunch_OnClick();
    popup->TabCh_OnClick();
    cell = popup->Characters().at(2).get();
    EXPECT_FALSE(Shows(cell, "Noti"));
    EXPECT_TRUE(Shows(cell, "PriceGold"));
}
