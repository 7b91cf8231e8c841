/*
 * Walks through the lobby as a player does: mode cards, stage list, unlock popups, tabs and the
 * way back from a stage. The tests write progress into UserDataManager, have SetLobby draw the
 * screen from it, press buttons by object path or call their handlers, and read back what is
 * shown. Saves and debug mode don't redraw the cards, so SetLobby has to come between such a
 * change and a look at them. Choosing a stage also leaves a mark in the lobby that reopens the
 * list on return and is then used up.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/log/LogCapture.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/data/TableManager.h"
#include "game/ui/Item_Group.h"
#include "game/ui/Item_Stage.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIModeFreeUnLockPopup.h"
#include "game/ui/UIModeUnLockPopup.h"
#include "game/ui/UIStageGroupPopup.h"
#include "game/ui/UIStageMode.h"
#include "tests/game/ui/UITestWorld.h"

using namespace uitest;

namespace {

const std::string kLobby = "Canvas/Safe/Lobby";

struct Lobby : ::testing::Test {
    UIWorld w{"ui_lobby_flow"};
    UILobby* lobby = nullptr;
    UserDataManager* user = nullptr;
    void SetUp() override {
        lobby = w.ui->UiLobby();
        user = UserDataManager::instance();
        ASSERT_NE(lobby, nullptr);
    }
    // Writes the save only: nothing is played, and the lobby shows it after the next SetLobby. A
    // rate of 2 counts as three stars, so four stages give 12. A last of 0 writes nothing.
    void ClearMode1Through(int last, int rate = 2) {
        for (int s = 1; s <= last; ++s) user->SaveModeInfo(1, s, rate);
    }
    void Click(const std::string& path) {
        auto* o = w.Obj(kLobby + "/" + path);
        // A fatal check leaves only this helper, not the test that called it, so a wrong path is
        // reported and the test goes on without the click.
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<eng::Button>()->Click();
    }
    /// Stage items of the open list: number and whether it can be chosen.
    std::vector<std::pair<int, bool>> Items() const {
        std::vector<std::pair<int, bool>> out;
        for (auto& g : lobby->UiStageGroupPopup()->Groups())
            for (auto& i : g->Items()) out.emplace_back(i->StageNo(), i->IsStageOn());
        return out;
    }
    // Read from the table, so the expected counts follow the content when stages are added.
    static int Mode1Stages() { return static_cast<int>(TableManager::instance()->ModeInfos().at(1).size()); }
    int Choosable() const {
        int n = 0;
        for (auto& [no, on] : Items()) n += on;
        return n;
    }
    bool Started(int mode, int stage) {
        // Waits up to 8 s for play to open, then compares the numbers; after a timeout the &&
        // stops there and they aren't read. A stage already in play ends the wait at once, leaving
        // only the numbers to tell the two apart.
        return w.E().RunUntil([&] { return w.stages->CurrentStage() && w.stages->Run().StagePlay; }, 8) &&
               w.stages->Run().CurrentModeNo == mode && w.stages->Run().CurrentStageNo == stage;
    }
};

}  // namespace

TEST_F(Lobby, TheModeCardsCountStarsAndLockWhatIsNotUnlocked) {
    const int stages = Mode1Stages();
    ClearMode1Through(4, 2);  // 4 stages at three stars
    w.ui->SetLobby();
    EXPECT_EQ(w.Obj(kLobby + "/ModeView/Card1/StarCount")->GetComponent<eng::Text>()->text,
              "12/" + std::to_string(stages * 3));
    EXPECT_FLOAT_EQ(w.Obj(kLobby + "/ModeView/Card1/GaugeBg/Fill")->GetComponent<eng::Image>()->fillAmount,
                    12.0f / static_cast<float>(stages * 3));
    EXPECT_TRUE(w.Shown(kLobby + "/ModeView/Card2/Lock"));
    EXPECT_EQ(w.Obj(kLobby + "/ModeView/Card3/Lock"), nullptr) << "the third card is the daily card, never locked";

    // Progress alone never opens a mode; debug mode shows no locks until it goes off again.
    ClearMode1Through(20);
    GameManager::instance()->IsDebugMode = true;
    w.ui->SetLobby();
    EXPECT_FALSE(w.Shown(kLobby + "/ModeView/Card2/Lock"));
    GameManager::instance()->IsDebugMode = false;
    w.ui->SetLobby();
    EXPECT_TRUE(w.Shown(kLobby + "/ModeView/Card2/Lock"));
}

TEST_F(Lobby, TheStageListOffersTheClearedStagesAndTheNextOne) {
    // The user keeps its saves from one round to the next, so cleared has to rise from row to row;
    // a smaller number after a larger one would still find the larger progress. A row can choose
    // one stage more than it has cleared, 3 giving 4, except the last, where no next stage is
    // left.
    struct Case {
        int cleared;
        int choosable;
    } cases[] = {{0, 1}, {3, 4}, {9, 10}, {Mode1Stages(), Mode1Stages()}};
    for (const auto& c : cases) {
        ClearMode1Through(c.cleared);
        w.ui->SetLobby();
        Click("ModeView/Card1/Stages");
        ASSERT_TRUE(w.Shown(kLobby + "/StageList")) << c.cleared;
        EXPECT_FALSE(w.Shown(kLobby + "/ModeView"));
        EXPECT_EQ(Items().size(), static_cast<size_t>(Mode1Stages()));
        EXPECT_EQ(Choosable(), c.choosable) << c.cleared << " cleared";
        EXPECT_EQ(w.Obj(kLobby + "/StageList/Card/Header/T")->GetComponent<eng::Text>()->text, "KNOCKOUT");
        EXPECT_EQ(w.Obj(kLobby + "/StageList/Card/Info/StageCount")->GetComponent<eng::Text>()->text,
                  std::to_string(c.cleared) + "/" + std::to_string(Mode1Stages()));
        Click("StageList/Card/Back");
        EXPECT_FALSE(w.Shown(kLobby + "/StageList"));
        // The list is hidden at once and checked before this frame; the destroyed rows are looked
        // for only after it.
        w.E().RunFrames(1);
        EXPECT_TRUE(w.Obj(kLobby + "/StageList/Card/View/Content")->Children().empty()) << "closing destroys the rows";
    }
    GameManager::instance()->IsDebugMode = true;
    w.ui->SetLobby();
    Click("ModeView/Card1/Stages");
    EXPECT_EQ(Choosable(), Mode1Stages()) << "debug mode opens every stage";
}

TEST_F(Lobby, ChoosingAStageStartsItAndTheLobbyReopensTheListOnce) {
    ClearMode1Through(3);
    w.ui->SetLobby();
    Click("ModeView/Card1/Stages");
    auto& groups = lobby->UiStageGroupPopup()->Groups();
    ASSERT_FALSE(groups.empty());
    // A locked stage does nothing; stage 2 starts.
    groups[0]->Items()[5]->StageItem_OnClick();
    // Three stages are cleared, so 1 to 4 can be chosen; index 5 is stage 6 and still locked.
    // GotoMode holds the mode whose list is to reopen, 0 for none, and a refused press must leave
    // it at 0.
    EXPECT_EQ(lobby->GotoMode(), 0);
    groups[0]->Items()[1]->StageItem_OnClick();
    ASSERT_TRUE(Started(1, 2));
    EXPECT_EQ(lobby->GotoMode(), 1);

    w.play->OnPlayExit();
    EXPECT_TRUE(w.Shown(kLobby + "/StageList")) << "back on the stage list by itself";
    EXPECT_EQ(lobby->GotoMode(), 0);
    // Reopening the list has put GotoMode back to 0, so a second Init finds no mode to return to
    // and shows the cards.
    lobby->Init();
    EXPECT_FALSE(w.Shown(kLobby + "/StageList")) << "only once";
    EXPECT_TRUE(w.Shown(kLobby + "/ModeView"));
}

TEST_F(Lobby, PlayStartsTheStageAfterTheLastClearedOneAndWrapsWhenAllAreCleared) {
    struct Case {
        int cleared;
        int starts;
    } cases[] = {{0, 1}, {9, 10}, {Mode1Stages(), 1}};
    for (const auto& c : cases) {
        ClearMode1Through(c.cleared);
        w.ui->SetLobby();
        Click("ModeView/Card1/Play");
        EXPECT_TRUE(Started(1, c.starts)) << c.cleared << " cleared, stage " << w.stages->Run().CurrentStageNo;
        w.play->OnPlayExit();
    }
    // The parameter joins mode and stage: 1_10 is stage 10 of mode 1, started by the round with
    // nine cleared.
    EXPECT_NE(w.Analytics().find(R"("event":"StageStart","params":{"StageNo":"1_10"})"), std::string::npos);
    // Mode 3's buttons start nothing.
    lobby->ModePlay_OnClick(3);
    lobby->ModeStage_OnClick(3);
    EXPECT_FALSE(w.Shown(kLobby + "/StageList"));
}

TEST_F(Lobby, TheModeUnlockButtonOpensModeTwoOnlyWhenTheAdvertisementIsWatched) {
    w.ui->SetLobby();
    auto* kit = eng::PublisherKit::Current();
    kit->Config().network = false;  // the request fails: nothing changes
    lobby->UiStageMode()->UnLockMode_OnClick(2);
    w.AdvanceRealtime(0.5f);
    EXPECT_EQ(user->GetUnLockMode(2), 0);
    EXPECT_TRUE(w.Shown(kLobby + "/ModeView/Card2/Lock"));

    GameManager::instance()->IsDebugMode = true;  // with the advertisement toggle off the reward comes at once
    // The network is still off from the failed request above; the reward comes all the same, since
    // debug mode doesn't wait for an advertisement.
    Click("ModeView/Card2/Lock/Unlock");
    // Debug mode hides the locks by itself, so it has to be off before the lobby is redrawn; left
    // on, the missing lock would prove nothing about the unlock.
    GameManager::instance()->IsDebugMode = false;
    w.ui->SetLobby();
    EXPECT_EQ(user->GetUnLockMode(2), 1);
    EXPECT_FALSE(w.Shown(kLobby + "/ModeView/Card2/Lock"));
    EXPECT_NE(w.Analytics().find(R"("event":"UnLockMode","params":{"ModeNo":"2"})"), std::string::npos);
    Click("ModeView/Card2/Play");
    EXPECT_TRUE(Started(2, 1));
}

TEST(LobbyUnlockPopups, SendThePlayerToTheNewModeThroughTheLobby) {
    struct Case {
        const char* what;
        int cleared;  // of mode 1
        std::string popup;
    } cases[] = {{"for an advertisement", 10, kPlay + "/ModeUnLock"}, {"free", 20, kPlay + "/ModeFreeUnLock"}};
    for (const auto& c : cases) {
        UIWorld w("ui_lobby_unlock");
        auto* user = UserDataManager::instance();
        // The stages before the last are saved first, and the last one only once it is in play, as
        // in a real clear: with 10, records 1 to 9 come first and 10 right before the popup is
        // asked for.
        for (int s = 1; s < c.cleared; ++s) user->SaveModeInfo(1, s, 2);
        ASSERT_TRUE(w.Play(c.cleared));
        user->SaveModeInfo(1, c.cleared, 2);
        w.play->StartUnLockPopup();
        w.E().Advance(0.6f);
        ASSERT_TRUE(w.Shown(c.popup)) << c.what;
        // At 10 clears the mode is only on offer and stays at 0 until the advertisement's reward;
        // at 20 the record is already 1 before a button is pressed.
        EXPECT_EQ(user->GetUnLockMode(2), c.cleared == 20 ? 1 : 0) << "the free unlock is saved as it shows";
        GameManager::instance()->IsDebugMode = true;
        w.Obj(c.popup + "/Card/Play")->GetComponent<eng::Button>()->Click();
        GameManager::instance()->IsDebugMode = false;
        EXPECT_EQ(user->GetUnLockMode(2), 1) << c.what;
        ASSERT_TRUE(w.E().RunUntil([&] { return w.stages->CurrentStage() && w.stages->Run().StagePlay; }, 8));
        EXPECT_EQ(w.stages->Run().CurrentModeNo, 2) << c.what;
        EXPECT_EQ(w.stages->Run().CurrentStageNo, 1);
        // GotoPlayMode is back at 0 once mode 2 plays: the request is used up and can't start the
        // mode again on a later visit.
        EXPECT_EQ(w.ui->UiLobby()->GotoPlayMode(), 0);
    }
}

TEST_F(Lobby, ClosingAnUnlockPopupGoesOnWithTheClear) {
    ClearMode1Through(9);
    ASSERT_TRUE(w.Play(10));
    user->SaveModeInfo(1, 10, 2);
    // Called directly in place of the result screen; 0.6 s is enough for the popup to show.
    w.play->StartUnLockPopup();
    w.E().Advance(0.6f);
    ASSERT_TRUE(w.Shown(kPlay + "/ModeUnLock"));
    w.Obj(kPlay + "/ModeUnLock/Card/Later")->GetComponent<eng::Button>()->Click();
    EXPECT_FALSE(w.Shown(kPlay + "/ModeUnLock"));
    EXPECT_EQ(user->GetUnLockMode(2), 0);
    // Stage 10 ends group 1: its popup comes next, once.
    w.E().Advance(0.6f);
    EXPECT_TRUE(w.Shown(kPlay + "/GroupClear"));
    EXPECT_EQ(user->GetModeGroupClear(1, 1), 1);
}

TEST_F(Lobby, TheBaseRoomTabNamesTheStageThatOpensItAndOpensThen) {
    auto* room = BaseRoomManager::instance();
    w.ui->SetLobby();
    ASSERT_TRUE(w.Shown(kLobby + "/Tabs/TabBaseRoom/Lock"));
    EXPECT_EQ(w.Obj(kLobby + "/Tabs/TabBaseRoom/Lock/Label")->GetComponent<eng::Text>()->text,
              "CLEAR 1-" + std::to_string(room->UnlockLv()));
    // The handler is called directly and not through the tab's button, so the refusal has to come
    // from the handler itself.
    lobby->BaseRoom_OnClick();
    EXPECT_EQ(w.ui->CurrentScreen(), UIManager::Screen::Lobby) << "a locked room does nothing";
    ClearMode1Through(room->UnlockLv());
    w.ui->SetLobby();
    EXPECT_FALSE(w.Shown(kLobby + "/Tabs/TabBaseRoom/Lock"));
}

TEST_F(Lobby, TheGroupClearPopupsStagesButtonReopensTheListWithItsTitle) {
    ClearMode1Through(9);
    ASSERT_TRUE(w.Play(10));  // as a player who never pressed a mode card this run
    user->SaveModeInfo(1, 10, 2);
    // The popup is switched on by hand, without the result that leads to it, as only its button
    // matters here. The list then offers the ten cleared stages and the next one, 11 in all.
    w.Obj(kPlay + "/GroupClear")->SetActive(true);
    w.Obj(kPlay + "/GroupClear/Card/Stages")->GetComponent<eng::Button>()->Click();
    EXPECT_EQ(w.ui->CurrentScreen(), UIManager::Screen::Lobby);
    ASSERT_TRUE(w.Shown(kLobby + "/StageList"));
    EXPECT_EQ(w.Obj(kLobby + "/StageList/Card/Header/T")->GetComponent<eng::Text>()->text, "KNOCKOUT");
    EXPECT_EQ(Choosable(), 11);
}

TEST_F(Lobby, ItemsEarnedOnAStageMarkTheirTabWhenTheLobbyIsBack) {
    struct Case {
        ItemType type;
        const char* marked;
        const char* unmarked;
    };
    for (const Case& c : {Case{ItemType::Ch, "Tabs/TabCh/Noti", "Tabs/TabPunch/Noti"},
                          Case{ItemType::Punch, "Tabs/TabPunch/Noti", "Tabs/TabCh/Noti"}}) {
        // Both kinds are cleared first, because the first round leaves character 3 marked and the
        // second expects the character tab to be unmarked.
        user->RemoveInvenNoti(ItemType::Ch, 0);
        user->RemoveInvenNoti(ItemType::Punch, 0);
        w.ui->SetLobby();
        EXPECT_FALSE(w.Shown(kLobby + "/" + c.marked));
        user->SaveInvenNoti(c.type, 3);  // the reward meter filled on a stage
        w.ui->SetLobby();
        EXPECT_TRUE(w.Shown(kLobby + "/" + c.marked)) << c.marked;
        EXPECT_FALSE(w.Shown(kLobby + "/" + c.unmarked)) << c.unmarked;
    }
}

// Every group of the stage table is named on its banner, each name its own.
TEST_F(Lobby, EveryGroupOfTheStageListHasItsOwnName) {
    GameManager::instance()->IsDebugMode = true;
    // Gathers the names of both modes, while the log capture is new for each, so a name used twice
    // in one mode or shared between the two leaves fewer than five.
    std::set<std::string> names;
    for (int mode : {1, 2}) {
        eng::LogCapture log;
        w.ui->SetLobby();
        w.ui->UiLobby()->UiStageMode()->ModeStage_OnClick(mode);
        auto* content = w.Obj(kLobby + "/StageList/Card/View/Content");
        ASSERT_NE(content, nullptr);
        int groups = 0;
        for (auto* group : content->Children()) {
            auto* name = group->Find("Banner/Name/T");
            ASSERT_NE(name, nullptr) << group->Name();
            names.insert(name->GetComponent<eng::Text>()->text);
            ++groups;
        }
        EXPECT_GT(groups, 1) << "mode " << mode;
        EXPECT_FALSE(log.Contains("no name for the group")) << log.Joined();
        Click("StageList/Card/Back");
        // Without this frame the closed list's rows could still be among the children when the
        // second mode's groups are counted.
        w.E().RunFrames(1);
    }
    EXPECT_EQ(names.size(), 5u) << "three groups in mode 1 and two in mode 2, named apart";
}
