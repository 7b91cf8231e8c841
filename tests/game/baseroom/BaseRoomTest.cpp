/*
 * Checks the base room from its unlocking to its camera. The BaseRoomFlow tests run it within the
 * game through a RoomWorld: they record cleared stages, enter through the manager or the play
 * screen, press buttons, and read back gold, owned items, visitors and the current screen. The
 * RoomCamera tests create the room prefab alone and feed it pointer input, walkers and time. In
 * both groups the starting state is set before the entry or Initialize, and time is advanced
 * between an action and its check, since camera, popups and doors take a while to get there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/baseroom/BaseCharacter.h"
#include "game/baseroom/BaseDoor.h"
#include "game/baseroom/BaseMainItem.h"
#include "game/baseroom/Item_BaseMainObject.h"
#include "game/baseroom/Item_BaseSubObject.h"
#include "game/baseroom/UIBaseUnlockPopup.h"
#include "game/baseroom/UIInviteCharacterPopup.h"
#include "game/services/AdsManager.h"
#include "game/ui/UISpace.h"
#include "tests/game/baseroom/BaseRoomWorld.h"
#include "tests/support/TestEngine.h"

using namespace roomtest;

namespace {

struct BaseRoomFlow : ::testing::Test {
    RoomWorld w{"baseroom"};
    /// A cleared stage as the play screen leaves it, with its result panel up.
    void ClearStage(int stageNo) {
        // The stage has to be running before its result is reported. The 8.5 s at the end bring
        // the result panel up, so a caller can press its next button straight away.
        ASSERT_TRUE(w.Play(stageNo));
        w.ClearMode1(stageNo, stageNo);
        w.play->StageResult(true, 2);
        w.E().Advance(8.5f);
    }
    /// Earns the house advertisement that is showing.
    void WatchAd() {
        // An advertisement must already be showing. It runs on real time, so the wait uses
        // AdvanceRealtime; callers look at the gold after the closing half second.
        ASSERT_TRUE(eng::PublisherKit::Current()->IsShowingAd());
        w.AdvanceRealtime(6.0f);
        w.Obj("AdCanvas/Panel/Close")->GetComponent<eng::Button>()->Click();
        w.AdvanceRealtime(0.5f);
    }
    // Needed before a test asks for an advertisement; the second of real time lets the service
    // start.
    void ReadyAds() {
        AdsManager::instance()->InitializeAds();
        w.AdvanceRealtime(1.0f);
    }
    UIInviteCharacterPopup* Invite() const { return w.Screen()->InvitePopup(); }
};

}  // namespace

TEST_F(BaseRoomFlow, TheRoomOpensAtItsStageAndIsAnnouncedOncePerRun) {
    const int lv = w.manager->UnlockLv();
    w.ClearMode1(lv - 1);
    EXPECT_FALSE(w.manager->Unlock());
    EXPECT_FALSE(w.manager->IsNewOpen());
    w.ClearMode1(lv, lv);
    EXPECT_TRUE(w.manager->Unlock());
    // Asking uses the announcement up: the first call gives true and the next one false. Other
    // tests call IsNewOpen just for that effect.
    EXPECT_TRUE(w.manager->IsNewOpen());
    EXPECT_FALSE(w.manager->IsNewOpen()) << "once per run";
    // A run that starts with the room already open never announces it.
    w.manager->Load(nullptr);
    EXPECT_FALSE(w.manager->IsNewOpen());
}

TEST_F(BaseRoomFlow, TheClearThatOpensTheRoomOffersTheUnlockPopupAndTheRoomLeadsToTheLobby) {
    const int lv = w.manager->UnlockLv();
    w.ClearMode1(lv - 1);
    ClearStage(lv);
    // With the room newly open, this button leads to the unlock popup and not to the next stage,
    // so the stage number stays at lv. Closing the popup enters the room with a previous mode of
    // 0, and leaving from there leads to the lobby.
    w.play->NextStage_OnClick();
    w.E().Advance(0.5f);
    EXPECT_TRUE(w.Shown(kUnlockPopup));
    EXPECT_EQ(w.stages->Run().CurrentStageNo, lv) << "the next stage waits for the popup";
    auto* popup = w.Obj(kUnlockPopup)->GetComponent<UIBaseUnlockPopup>();
    EXPECT_EQ(w.Obj(kUnlockPopup + "/Card/Reward/Amount")->GetComponent<eng::Text>()->text,
              std::to_string(w.manager->UnlockRvRewardGold()));
    popup->Close_OnClick();
    EXPECT_EQ(w.ui->CurrentScreen(), UIManager::Screen::BaseRoom);
    EXPECT_EQ(w.manager->PrevMode(), 0);
    EXPECT_FALSE(w.Shown(kInvite)) << "no visitor comes with this entry";
    w.E().Advance(1);
    EXPECT_EQ(w.stages->CurrentStage(), nullptr) << "the cleared stage does not stay behind the room";
    w.Screen()->BaseRoomExit_OnClick();
    w.E().Advance(1);
    EXPECT_EQ(w.ui->CurrentScreen(), UIManager::Screen::Lobby);
    EXPECT_FALSE(w.Room()->Owner()->ActiveSelf());
}

TEST_F(BaseRoomFlow, TheUnlockPopupsAdvertisementPaysItsGoldOnceAndEntersTheRoom) {
    ReadyAds();
    w.ClearMode1(w.manager->UnlockLv());
    auto* popupObj = w.Obj(kUnlockPopup);
    // Shown by hand, without playing a stage first, since the popup's own behaviour is what is
    // checked.
    popupObj->SetActive(true);
    auto* popup = popupObj->GetComponent<UIBaseUnlockPopup>();
    w.E().Advance(0.5f);  // its opening clip ends with EndEvent
    const int gold = w.user->Gold();
    popup->PlayUnLockMode_OnClick();
    // The flag is set by the click itself, before the advertisement is watched; the gold is
    // compared after it.
    EXPECT_TRUE(popup->IsAddGoldGet());
    WatchAd();
    EXPECT_EQ(w.user->Gold(), gold + w.manager->UnlockRvRewardGold());
    EXPECT_EQ(w.ui->CurrentScreen(), UIManager::Screen::BaseRoom);
}

TEST_F(BaseRoomFlow, AVisitorComesAfterEveryIntervalStageAndLeavingStartsTheNextOne) {
    const int interval = w.manager->VisitorPopupInterval();
    // A multiple of the interval, as a visitor comes after such stages. With an interval of 5 this
    // would be stage 10, the exit would start 11, and clearing 11 would lead on to 12.
    const int stage = interval * 2;
    w.ClearMode1(stage - 1);
    // Uses the announcement up. Otherwise the next button would offer the unlock popup in place of
    // the visitor.
    w.manager->IsNewOpen();  // announced already
    ClearStage(stage);
    w.play->NextStage_OnClick();
    w.E().Advance(0.5f);
    ASSERT_EQ(w.ui->CurrentScreen(), UIManager::Screen::BaseRoom);
    // 2 marks an entry between stages, and it decides where leaving leads: on to the next stage,
    // not to the lobby.
    EXPECT_EQ(w.manager->PrevMode(), 2);
    EXPECT_TRUE(w.Shown(kInvite));
    EXPECT_EQ(w.stages->CurrentStage(), nullptr) << "the played stage is unloaded";
    const int id = Invite()->VisitorId();
    ASSERT_NE(w.Room()->Visitor(id), nullptr);
    EXPECT_TRUE(w.Room()->CameraLock());
    EXPECT_FLOAT_EQ(w.RoomCamera()->orthographicSize, BaseRoom::ARRIVAL_ZOOM);

    // Declining between stages keeps the player in the room; the visitor goes and the camera glides back.
    Invite()->Close_OnClick();
    // Time for the visitor to go and the camera to ease back. Easing closes in on its goal bit by
    // bit, so zoom and position are compared with a tolerance.
    w.E().Advance(2);
    EXPECT_EQ(w.Room()->Visitor(id), nullptr);
    EXPECT_EQ(w.ui->CurrentScreen(), UIManager::Screen::BaseRoom);
    EXPECT_NEAR(w.RoomCamera()->orthographicSize, w.Room()->CameraInitZoom(), 0.01f);
    EXPECT_LT(glm::length(w.RoomCamera()->GetTransform()->Position() - w.Room()->CameraInitPosition()), 0.1f);

    w.Screen()->BaseRoomExit_OnClick();
    // The stage loads over several frames, so the test runs until it is in play, with a limit of
    // 10.
    ASSERT_TRUE(w.E().RunUntil([&] { return w.stages->CurrentStage() && w.stages->Run().StagePlay; }, 10));
    EXPECT_EQ(w.stages->Run().CurrentStageNo, stage + 1);

    // The next clear is no visitor stage: straight on.
    ClearStage(stage + 1);
    w.play->NextStage_OnClick();
    w.E().Advance(0.5f);
    EXPECT_EQ(w.ui->CurrentScreen(), UIManager::Screen::Play);
    EXPECT_EQ(w.stages->Run().CurrentStageNo, stage + 2);
}

TEST_F(BaseRoomFlow, DecliningAVisitorWhoCameAtStartReturnsToTheLobby) {
    w.ClearMode1(w.manager->UnlockLv());
    // Enter(1) brings a visitor at the start, where 2 stands for a visit between stages. Declining
    // therefore leads to the lobby here, while after a stage the player stays in the room.
    w.manager->Enter(1);
    ASSERT_TRUE(w.Shown(kInvite));
    Invite()->Close_OnClick();
    EXPECT_EQ(w.ui->CurrentScreen(), UIManager::Screen::Lobby);
    EXPECT_TRUE(w.user->VisitorList().empty());
}

TEST_F(BaseRoomFlow, WelcomingAVisitorPaysOnceWithOneAdvertisementAndItStaysForGood) {
    ReadyAds();
    w.ClearMode1(w.manager->UnlockLv());
    w.manager->Enter(1);
    const int id = Invite()->VisitorId();
    const int reward = TableManager::instance()->GetVisitorInfo(id)->rewardGold;
    const int gold = w.user->Gold();
    Invite()->InviteCharacter_OnClick();
    Invite()->InviteCharacter_OnClick();  // a second quick tap asks for nothing more
    WatchAd();
    // Had the second tap asked for another advertisement, it would be showing now. The gold and
    // the visitor list confirm that one welcome was counted.
    EXPECT_FALSE(eng::PublisherKit::Current()->IsShowingAd());
    EXPECT_EQ(w.user->Gold(), gold + reward);
    EXPECT_EQ(w.user->VisitorList(), std::vector<int>{id});
    EXPECT_FALSE(w.Shown(kInvite));
    EXPECT_EQ(w.ui->CurrentScreen(), UIManager::Screen::BaseRoom) << "the player stays in the room";

    auto* visitor = w.Room()->Visitor(id);
    ASSERT_NE(visitor, nullptr);
    auto* walker = visitor->GetComponent<BaseCharacter>();
    EXPECT_EQ(walker->CurState(), BaseCharacterState::Idle);
    // The reserved state is the one that follows when the current state's time is up, so this idle
    // turns into a walk.
    EXPECT_EQ(walker->ReservedState(), BaseCharacterState::Walk);
    auto* confetti = w.Room()->Confetti();
    EXPECT_TRUE(confetti->Owner()->ActiveInHierarchy());
    EXPECT_NEAR(confetti->GetTransform()->Position().y - visitor->GetTransform()->Position().y, 8, 0.3f);
    // CurTime is the time left and runs down from 2. Some of it has passed while the advertisement
    // was closing, hence the range between 1 and 2.
    EXPECT_LE(walker->CurTime(), 2.0f) << "idles two seconds from the welcome";
    EXPECT_GT(walker->CurTime(), 1.0f);
    // Advances by the time left and a little more, to get just past the end of the idle.
    w.E().Advance(walker->CurTime() + 0.05f);
    EXPECT_EQ(walker->CurState(), BaseCharacterState::Walk) << "then walks";

    for (int i = 0; i < 12; ++i) EXPECT_NE(w.user->GetCurrentVisitorId(), id) << "never offered again";
}

TEST_F(BaseRoomFlow, EnteringAgainAddsExactlyWhatWasObtainedSince) {
    w.ClearMode1(w.manager->UnlockLv());
    w.user->AddVisitor(2);
    w.manager->Enter(0);
    w.E().Advance(1);
    BaseRoom* room = w.Room();
    const size_t characters = room->CharacterCount(), visitors = room->VisitorCount();
    EXPECT_GE(characters, 1u) << "the starting character walks the room";
    EXPECT_EQ(visitors, 1u);
    // The object and its place are kept to show that a second entry leaves the visitor as it is
    // and does not create it anew.
    eng::SceneObject* old = room->Visitor(2);
    const glm::vec3 where = old->GetTransform()->Position();
    w.manager->Exit();
    w.E().Advance(1);

    w.user->AddVisitor(5);
    w.user->AddMainBaseItem(1);
    w.manager->Enter(0);
    EXPECT_EQ(w.Room(), room) << "the room is made once";
    EXPECT_EQ(room->CharacterCount(), characters);
    EXPECT_EQ(room->VisitorCount(), visitors + 1);
    EXPECT_EQ(room->Visitor(2), old);
    EXPECT_EQ(old->GetTransform()->Position(), where) << "the others stay where they were";
    // Item ids count from 1 and places from 0, so the item with id 1 stands at place 0.
    auto* sofa = room->GetBaseItem(BaseItemType::Main, 0);
    EXPECT_NE(sofa->Item(), nullptr);
    // A third entry with nothing new to add. One sprite under the sofa's place shows that it was
    // not built over again.
    w.manager->Enter(0);
    w.E().RunFrames(1);
    EXPECT_EQ(sofa->Owner()->GetComponentsInChildren<eng::SpriteRenderer>().size(), 1u) << "built once";
}

TEST_F(BaseRoomFlow, BuyingTheSofaFliesTheCameraThereAndBuildsItOnArrival) {
    w.ClearMode1(w.manager->UnlockLv());
    w.manager->Enter(0);
    w.E().Advance(1);
    const auto& badges = w.Screen()->MainBadges();
    ASSERT_EQ(badges.size(), 6u);
    Item_BaseMainObject* badge = badges[0].get();
    ASSERT_EQ(badge->CurItemIndex(), 1);
    const int price = TableManager::instance()->GetBaseItemInfo(BaseItemType::Main, 1)->price;

    // The refused purchase leaves the list of owned items empty and shows the gold error.
    badge->BuyGold_OnClick();  // a new save cannot afford it
    EXPECT_EQ(w.ShownErrors(), "Gold");
    EXPECT_TRUE(w.user->MainBaseItemList().empty());

    // The save holds no gold yet, so the 20 left over afterwards prove that the price was taken
    // exactly once.
    w.user->AddGoldDrop(price + 20);
    badge->BuyGold_OnClick();
    EXPECT_EQ(w.user->Gold(), 20);
    EXPECT_EQ(w.user->MainBaseItemList(), std::vector<int>{1});
    EXPECT_FALSE(badge->Owner()->ActiveSelf());
    auto* place = dynamic_cast<BaseMainItem*>(w.Room()->GetBaseItem(BaseItemType::Main, 0));
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(w.Room()->Flying());
    // Gold, ownership and the hidden badge change with the click, but the object appears later. An
    // empty place at this point means that building waits for the flight.
    EXPECT_EQ(place->Item(), nullptr) << "built when the camera arrives";
    w.E().Advance(1.5f);
    EXPECT_FALSE(w.Room()->Flying());
    EXPECT_NE(place->Item(), nullptr);
    EXPECT_EQ(place->Construction(), nullptr);
    EXPECT_TRUE(place->CreateEffectObject()->ActiveSelf());
    EXPECT_NE(w.Analytics().find("\"BaseMain\":\"1\""), std::string::npos);

    // Every main object owned: no badge at all on the next visit.
    for (int i = 2; i <= 6; ++i) w.user->AddMainBaseItem(i);
    w.manager->Enter(0);
    for (auto& b : badges) EXPECT_FALSE(b->Owner()->ActiveSelf());
}

TEST_F(BaseRoomFlow, TheSubObjectSlotsOfferTheNextUnownedInTableOrder) {
    w.ClearMode1(w.manager->UnlockLv());
    w.user->AddGoldDrop(100000);
    // Gives the item id that each slot offers, with 0 for a hidden slot, so the lists below show
    // the slots in screen order.
    auto offers = [&] {
        std::vector<int> v;
        for (auto& s : w.Screen()->SubSlots()) v.push_back(s->Owner()->ActiveSelf() ? s->CurItemIndex() : 0);
        return v;
    };
    w.manager->Enter(0);
    EXPECT_EQ(w.manager->GetBuyableSubObjectList(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(offers(), (std::vector<int>{1, 2, 3}));
    const auto& slots = w.Screen()->SubSlots();
    // The bought slot takes the next id in the table that is neither owned nor on offer, and the
    // others keep theirs. Buying 2 out of 1, 2, 3 brings 4 into the middle slot, and buying 1 then
    // brings 5 into the first.
    slots[1]->BuyGold_OnClick();
    EXPECT_EQ(offers(), (std::vector<int>{1, 4, 3}));
    slots[0]->BuyGold_OnClick();
    EXPECT_EQ(offers(), (std::vector<int>{5, 4, 3}));
    EXPECT_NE(w.Analytics().find("\"BaseSub\":\"2\""), std::string::npos);
    // With the rest of the table owned, a bought slot is left empty and hidden.
    for (int i = 6; i <= 8; ++i) w.user->AddSubBaseItem(i);
    slots[2]->BuyGold_OnClick();
    EXPECT_EQ(offers(), (std::vector<int>{5, 4, 0}));
    // Three were bought (2, 1 and 3) and three added by hand (6, 7 and 8); 4 and 5 are still on
    // offer.
    EXPECT_EQ(w.user->SubBaseItemList().size(), 6u);
}

TEST_F(BaseRoomFlow, ASubObjectWonAsARewardIsShownWithoutAVisitor) {
    w.ClearMode1(w.manager->UnlockLv());
    w.user->AddSubBaseItem(4);
    // Has to be set before the entry, which reads and clears it. Enter(2) can bring a visitor, but
    // here the won item is shown instead.
    w.manager->SetGetSubItem(4);
    w.manager->Enter(2);
    EXPECT_EQ(w.manager->GetSubItem(), 0) << "consumed by the entry";
    EXPECT_FALSE(w.Shown(kInvite));
    EXPECT_EQ(w.Room()->VisitorCount(), 0u);
    // Just past the half second before the flight starts; the 1.5 s after it cover the flight and
    // the effect at place 3, where item 4 stands.
    w.E().Advance(0.6f);
    EXPECT_TRUE(w.Room()->Flying()) << "the camera flies to it after half a second";
    w.E().Advance(1.5f);
    EXPECT_TRUE(w.Room()->GetBaseItem(BaseItemType::Sub, 3)->CreateEffectObject()->ActiveSelf());
}

TEST_F(BaseRoomFlow, TheRoomsNextStageButtonGoesOnInTheModeThatIsOpen) {
    struct Case {
        bool mode2Open;
        int mode, stage;
    };
    const int count = TableManager::instance()->GetModeStageCount(1);
    // With mode 1 cleared to its end there is no next stage in it. While mode 2 is closed the
    // button starts mode 1 again at stage 1; once it is open, the button goes to stage 1 of mode
    // 2.
    w.ClearMode1(count);
    w.user->SaveLastPlayMode(1);
    for (Case c : {Case{false, 1, 1}, Case{true, 2, 1}}) {
        if (c.mode2Open) w.user->SaveUnLockMode(2);
        w.manager->Enter(0);
        w.Screen()->NextLevel_OnClick();
        EXPECT_EQ(w.stages->Run().CurrentModeNo, c.mode);
        EXPECT_EQ(w.stages->Run().CurrentStageNo, c.stage);
        // Waits until the stage is really in play, so the next row does not enter the room in the
        // middle of a load.
        ASSERT_TRUE(w.E().RunUntil([&] { return w.stages->CurrentStage() && w.stages->Run().StagePlay; }, 10));
    }
}

namespace {

/// The room alone, with its camera started, and the mouse as the finger.
struct RoomCamera : ::testing::Test {
    test::TestEngine te{"baseroom_camera"};
    BaseRoom* room = nullptr;
    eng::Camera* cam = nullptr;
    glm::vec3 home{0};
    void SetUp() override {
        eng::SceneObject* o = eng::Instantiate("Prefab/Base/BaseRoom");
        ASSERT_NE(o, nullptr);
        room = o->GetComponent<BaseRoom>();
        cam = room->BaseRoomCamera();
        // Read before Initialize or any input can move the camera, so that Start can put it back
        // here.
        home = cam->GetTransform()->LocalPosition();
    }
    // Each start is from the room's own view, whatever an earlier case did.
    void Start(float size) {
        // Position and zoom are set before Initialize, which takes them as its starting view:
        // after Start(40) a zoom by 10 aims at 30.
        cam->GetTransform()->SetLocalPosition(home);
        cam->orthographicSize = size;
        room->Initialize();
        te->RunFrames(1);
    }
    eng::InputSystem& Input() { return *te->FindSystem<eng::InputSystem>(); }
    // Subtracts the parent's position and nothing else, so it holds for a parent without rotation
    // or scale.
    glm::vec3 Local(const glm::vec3& world) const { return world - cam->GetTransform()->Parent()->Position(); }
};

}  // namespace

// What is under the finger when a drag starts stays under it: a drag of N
// pixels moves the view N pixels, at any zoom, once the camera's easing settles.
TEST_F(RoomCamera, ADragMovesTheViewAsFarAsTheFinger) {
    struct Case {
        float size;
        glm::vec2 drag;  // pixels, screen right and up
    };
    // Drags that keep the camera inside the room's borders.
    for (Case c :
         {Case{40, {120, 0}}, Case{40, {0, 100}}, Case{25, {-90, 60}}, Case{55, {60, -50}}, Case{30, {10, 0}}}) {
        Start(c.size);
        te->Advance(2);
        // A fixed point on the floor. As it does not move itself, its shift on the screen is the
        // shift of the view.
        const glm::vec3 floorPoint{4, 0, 4};
        const glm::vec3 before = cam->WorldToScreenPoint(floorPoint);
        const glm::vec2 at{270, 480};
        Input().PointerDown(at);
        te->RunFrames(1);
        // A hand's drag: several uneven steps while the view is still catching up.
        for (float f : {0.1f, 0.35f, 0.5f, 0.8f, 1.0f}) {
            Input().PointerMove(at + c.drag * f);
            te->RunFrames(1);
        }
        Input().PointerUp(at + c.drag);
        te->Advance(2);
        const glm::vec3 after = cam->WorldToScreenPoint(floorPoint);
        EXPECT_NEAR(after.x - before.x, c.drag.x, 1.0f) << "size " << c.size << " drag " << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(after.y - before.y, c.drag.y, 1.0f) << "size " << c.size << " drag " << c.drag.x << "," << c.drag.y;
        // Panning slides the camera at one height, so once it has settled its height equals the
        // target's.
        EXPECT_NEAR(Local(room->CameraTargetPosition()).y, cam->GetTransform()->LocalPosition().y, 1e-3f);
    }
}

// Zooming keeps the point under the pointer (the wheel's cursor, the pinch's middle) where it is.
TEST_F(RoomCamera, ZoomingKeepsThePointUnderThePointerStill) {
    struct Case {
        glm::vec2 at;
        float steps;
    };
    for (Case c : {Case{{400, 700}, 2}, Case{{120, 300}, 3}, Case{{300, 520}, -2}}) {
        Start(40);
        te->Advance(2);
        // Keeps the world point that lies under the pointer before the zoom; afterwards it must be
        // drawn at the same pixels.
        const glm::vec3 under = cam->ScreenToWorldPoint({c.at.x, c.at.y, 0});
        Input().Wheel(c.steps, c.at);
        te->Advance(2);
        // Without this check a wheel that did nothing would pass, since an unmoved view keeps the
        // point in place too.
        EXPECT_NE(cam->orthographicSize, 40) << "the wheel zooms";
        const glm::vec3 now = cam->WorldToScreenPoint(under);
        EXPECT_NEAR(now.x, c.at.x, 1.0f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(now.y, c.at.y, 1.0f) << c.at.x << "," << c.at.y;
    }
}

TEST_F(RoomCamera, PanningStopsAtTheBordersAndPinchingAtTheZoomLimits) {
    Start(40);
    const glm::vec2 at{270, 480};
    Input().PointerDown(at);
    te->RunFrames(1);
    // Far more than the room is wide. Dragging to the left moves the camera to the right, which is
    // why x ends on the maximum border.
    Input().PointerMove(at + glm::vec2(-4000, -4000));
    te->RunFrames(1);
    Input().PointerUp(at + glm::vec2(-4000, -4000));
    te->RunFrames(1);
    const glm::vec3 target = Local(room->CameraTargetPosition());
    EXPECT_FLOAT_EQ(target.x, room->maxBorderX);
    // Clamping a value that is already in range changes nothing, so this asks only that z lies
    // between its borders.
    EXPECT_FLOAT_EQ(target.z, std::clamp(target.z, room->minBorderZ, room->maxBorderZ));

    // Spreading two fingers by 100 pixels zooms in by 10.
    Input().PointerDown(at, true);
    te->RunFrames(1);
    // Moving this pointer by 50 counts as a spread of 100. At 0.1 of zoom a pixel the target goes
    // from 40 to 30.
    Input().PointerMove(at + glm::vec2(50, 0));
    te->RunFrames(1);
    EXPECT_NEAR(room->CameraTargetZoom(), 30, 1e-3f);
    Input().PointerUp(at + glm::vec2(50, 0));
    te->RunFrames(1);
    for (int i = 0; i < 10; ++i) Input().Wheel(10, at);  // far past the limit
    te->RunFrames(40);
    // A hundred wheel steps in all would go far below it, but the target stops exactly at the
    // lower limit.
    EXPECT_FLOAT_EQ(room->CameraTargetZoom(), room->minZoom);
}

TEST_F(RoomCamera, ADoorStaysOpenUntilItsLastOccupantLeaves) {
    Start(40);
    auto* door = te->GetScene().FindObjectOfType<BaseDoor>();
    ASSERT_NE(door, nullptr);
    const glm::vec3 inside = door->GetTransform()->Position() + glm::vec3(0, 0.2f, 0);
    std::vector<eng::SceneObject*> walkers;
    for (int i = 0; i < 2; ++i) {
        auto* o = te->GetScene().CreateObject("Walker");
        // Kinematic bodies with trigger colliders meet the door's area without falling or pushing,
        // so they stay exactly where the test puts them.
        o->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
        o->AddComponent<eng::BoxCollider2D>()->SetTrigger(true);
        // Parked 40 above the doorway, so the door is first seen shut and empty.
        o->GetTransform()->SetPosition(inside + glm::vec3(0, 40, 0));
        walkers.push_back(o);
    }
    te->Advance(0.1f);
    EXPECT_FALSE(door->OpenState());
    for (auto* o : walkers) o->GetTransform()->SetPosition(inside);
    te->Advance(0.1f);
    EXPECT_TRUE(door->OpenState());
    EXPECT_EQ(door->OccupantCount(), 2u);
    walkers[0]->GetTransform()->SetPosition(inside + glm::vec3(0, 40, 0));
    te->Advance(0.1f);
    EXPECT_TRUE(door->OpenState()) << "one is still inside";
    EXPECT_EQ(door->OccupantCount(), 1u);
    // The open state changes at once but the door's halves take time to slide. The left one is
    // compared when it has reached its open position.
    te->Advance(1.0f);
    EXPECT_EQ(door->leftDoor->GetTransform()->LocalPosition(), door->openLeftDoorPosition);
    te->GetScene().DestroyImmediate(walkers[1]);  // gone without leaving: a declined visitor
    // Covers both the door dropping the destroyed walker from its count and the halves sliding
    // shut.
    te->Advance(1.5f);
    EXPECT_EQ(door->OccupantCount(), 0u);
    EXPECT_FALSE(door->OpenState());
    EXPECT_EQ(door->rightDoor->GetTransform()->LocalPosition(), door->closeRightDoorPosition);
}

TEST_F(RoomCamera, AWalkEndsOnArrivalOrAfterItsTimeLimit) {
    Start(40);
    // The walker's room is set before it is initialized, and it is taken out again at the end
    // because the room goes away with this test's engine.
    BaseRoomManager::instance()->SetBaseRoomObject(room);
    auto* o = te->GetScene().CreateObject("Walker");
    auto* walker = o->AddComponent<BaseCharacter>();
    walker->Initialize();
    walker->SetState(BaseCharacterState::Walk, BaseCharacterState::Idle, -1);
    // 0.05 from the target is inside the arrival distance of 0.1, so a single short step ends the
    // walk.
    o->GetTransform()->SetPosition(walker->TargetPosition() + glm::vec3(0.05f, 0, 0));
    te->Advance(0.02f);
    EXPECT_EQ(walker->CurState(), BaseCharacterState::Idle) << "within 0.1 of the target the walk is over";

    walker->speed = 0;  // it can never get there
    walker->SetState(BaseCharacterState::Walk, BaseCharacterState::Idle, -1);
    o->GetTransform()->SetPosition(walker->TargetPosition() + glm::vec3(5, 0, 0));
    // With no speed and 5 units to go, time alone can end this walk. It still goes on after 99.5 s
    // and has to end within about one second more.
    te->Advance(99.5f);
    EXPECT_EQ(walker->CurState(), BaseCharacterState::Walk);
    // The next state after the time limit is the reserved one; step up to it, since a short idle
    // drawn at random may already have ended within a longer advance.
    float waited = 0;
    while (walker->CurState() == BaseCharacterState::Walk && waited < 1.0f) {
        te->Advance(0.02f);
        waited += 0.02f;
    }
    EXPECT_EQ(walker->CurState(), BaseCharacterState::Idle) << "after " << waited << " s more";
    BaseRoomManager::instance()->SetBaseRoomObject(nullptr);
}

// Neighbouring objects' price badges step apart: no badge covers another's price.
TEST_F(BaseRoomFlow, NoPriceBadgeCoversAnother) {
    w.ClearMode1(w.manager->UnlockLv());
    w.manager->Enter(0);
    w.E().Advance(1);
    const float scale = w.ui->Canvas()->scaleFactor();
    struct Box {
        glm::vec2 at, half;
    };
    std::vector<Box> boxes;
    for (const auto& ref : w.Screen()->MainBadges()) {
        const Item_BaseMainObject* badge = ref.get();
        if (!badge || !badge->Owner()->ActiveInHierarchy()) continue;
        const auto r = badge->Owner()->GetComponent<eng::RectTransform>()->rect();
        // The rectangle is in canvas units. Half of it times the scale factor gives screen pixels,
        // the unit of the badge's position.
        boxes.push_back({glm::vec2(badge->GetTransform()->Position()), glm::vec2(r.width, r.height) * 0.5f * scale});
    }
    // With few badges shown, the comparison of pairs would pass without having checked much.
    ASSERT_GE(boxes.size(), 4u) << "a room with several prices to show";
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            // On each axis, the distance between centres less both half sizes. Centres 100 apart
            // with halves of 40 and 40 leave a gap of 20; two badges overlap when the result is
            // negative on both axes.
            const glm::vec2 apart = glm::abs(boxes[i].at - boxes[j].at) - (boxes[i].half + boxes[j].half);
            EXPECT_TRUE(apart.x >= 0 || apart.y >= 0) << "badges " << i << " and " << j << " overlap";
        }
}

TEST_F(BaseRoomFlow, APriceBadgeStaysOverItsObjectAsTheCameraMovesAndZooms) {
    w.ClearMode1(w.manager->UnlockLv());
    w.manager->Enter(0);
    w.E().Advance(1);
    Item_BaseMainObject* badge = w.Screen()->MainBadges()[1].get();
    // Worked out anew from the camera at each call, so it follows the room's view after a move or
    // a zoom.
    auto expected = [&] {
        const glm::vec3 at = badge->Target()->GetTransform()->Position();
        return UISpace::WorldToUIWorldSpace(w.RoomCamera(), w.ui->Canvas(), at, badge->offset.x, badge->offset.y);
    };
    // Over its object, or just above or below it where it steps aside for a neighbouring badge.
    const float high =
        badge->Owner()->GetComponent<eng::RectTransform>()->rect().height * w.ui->Canvas()->scaleFactor();
    auto near = [high](glm::vec3 a, glm::vec3 b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) <= high; };
    EXPECT_TRUE(near(badge->GetTransform()->Position(), expected()));
    const glm::vec3 before = badge->GetTransform()->Position();
    w.Room()->SetCameraTarget(w.Room()->GetBaseItem(BaseItemType::Sub, 7)->Owner());
    // A few frames are enough to get the camera under way. The badge is compared while the view is
    // still moving, so it has to keep up from frame to frame.
    w.E().RunFrames(3);
    EXPECT_FALSE(near(badge->GetTransform()->Position(), before)) << "the camera moved";
    EXPECT_TRUE(near(badge->GetTransform()->Position(), expected()));
    w.RoomCamera()->orthographicSize = 25;
    w.E().RunFrames(1);
    // Zoomed in, its object's point nears the side: the badge keeps its height and stays whole on screen.
    const glm::vec3 at = badge->GetTransform()->Position(), want = expected();
    EXPECT_NEAR(at.y, want.y, high);
    const float half =
        badge->Owner()->GetComponent<eng::RectTransform>()->rect().width * 0.5f * w.ui->Canvas()->scaleFactor();
    // Either the badge is over its object or it has been held back at the side. On a screen 540
    // wide, a badge with a half width of 50 may have its centre from 50 to 490.
    EXPECT_TRUE(std::abs(at.x - want.x) < 0.5f || (at.x >= half && at.x <= 540 - half)) << at.x << " for " << want.x;
}

// The leftmost badge of a fresh room sits at the screen's side: whole, not cut.
TEST_F(BaseRoomFlow, ABadgeNearTheScreensSideStaysWhole) {
    w.ClearMode1(w.manager->UnlockLv());
    w.manager->Enter(0);
    w.E().Advance(1);
    const float scale = w.ui->Canvas()->scaleFactor();
    int onScreen = 0;
    for (const auto& badge : w.Screen()->MainBadges()) {
        // Hidden badges have no place on the screen to check; the count at the end makes sure that
        // some were visible.
        if (!badge || !badge->Owner()->ActiveInHierarchy()) continue;
        const float x = badge->GetTransform()->Position().x;
        const float half = badge->Owner()->GetComponent<eng::RectTransform>()->rect().width * 0.5f * scale;
        EXPECT_GE(x - half, 0.0f) << badge->Owner()->Name();
        EXPECT_LE(x + half, 540.0f) << badge->Owner()->Name();
        ++onScreen;
    }
    EXPECT_GT(onScreen, 0);
}

// A drag that starts on a price badge pans the room as one on the floor does,
// and letting go after it buys nothing; a tap on the badge still buys.
TEST_F(BaseRoomFlow, ADragThatStartsOnAPriceBadgePansAndBuysNothing) {
    w.ClearMode1(w.manager->UnlockLv());
    auto* user = UserDataManager::instance();
    // Enough gold to buy, so a lack of money cannot be the reason that the drag buys nothing.
    user->CreditGold(100000);
    w.manager->Enter(0);
    w.E().Advance(2);
    Item_BaseMainObject* badge = nullptr;
    // Keeps the last active badge in the list; which one it is does not matter here.
    for (const auto& b : w.Screen()->MainBadges())
        if (b && b->Owner()->ActiveInHierarchy()) badge = b.get();
    ASSERT_NE(badge, nullptr);
    auto& input = *w.E().FindSystem<eng::InputSystem>();
    const glm::vec2 at(badge->GetTransform()->Position());
    const glm::vec3 targetBefore = w.Room()->CameraTargetPosition();
    const int gold = user->Gold();
    input.PointerDown(at);
    w.E().RunFrames(1);
    // Moves 80 pixels to the left in four steps of 20, with a frame after each so that the room
    // sees a drag and not a jump.
    for (float f : {0.25f, 0.5f, 0.75f, 1.0f}) {
        input.PointerMove(at + glm::vec2(-80, 0) * f);
        w.E().RunFrames(1);
    }
    input.PointerUp(at + glm::vec2(-80, 0));
    w.E().RunFrames(2);
    EXPECT_GT(glm::length(w.Room()->CameraTargetPosition() - targetBefore), 0.1f) << "the room panned";
    EXPECT_EQ(user->Gold(), gold) << "nothing was bought";
    EXPECT_TRUE(badge->Owner()->ActiveInHierarchy());
    w.E().Advance(1);
    // The pan has moved the badge, so its place is read again after the camera has had a second to
    // settle. The tap then presses and lets go at one point.
    const glm::vec2 now(badge->GetTransform()->Position());
    input.PointerDown(now);
    w.E().RunFrames(1);
    input.PointerUp(now);
    w.E().RunFrames(2);
    EXPECT_LT(user->Gold(), gold) << "a tap buys";
}
