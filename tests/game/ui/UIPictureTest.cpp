/*
 * Checks how the screens look by sampling pixels. Each test brings a UIWorld to one screen,
 * renders it offscreen at 540 by 960, saves the picture and compares a few points with the colours
 * expected there. Time has to pass before each shot, because overlays and result animations would
 * otherwise cover or change the probed spots. A probe sits on a flat patch of colour, so moving or
 * recolouring a widget means adjusting its fractions or colour here.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIGroupClearPopup.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIStageMode.h"
#include "tests/game/data/SavedRecords.h"
#include "tests/game/ui/UITestWorld.h"

using namespace uitest;
namespace fs = std::filesystem;

namespace {

// Scaling by size minus one keeps a fraction of 1.0 on the last pixel instead of one past it. At a
// width of 540, 0.5 gives 269.5, which is cut to column 269.
eng::Color32 Probe(const eng::Bitmap& img, float fx, float fy) {
    return img.At(static_cast<int>(fx * static_cast<float>(img.Width() - 1)),
                  static_cast<int>(fy * static_cast<float>(img.Height() - 1)));
}
// Each channel is compared on its own and alpha is ignored. With the default tolerance, an
// expected red of 0x43 (67) accepts 27 to 107.
bool Near(eng::Color32 a, eng::Color32 b, int tolerance = 40) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
std::string Str(eng::Color32 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The test framework makes a new fixture for each test, so every picture starts from a fresh
// world.
struct Pictures : ::testing::Test {
    UIWorld w{"ui_pictures"};
    eng::Bitmap Shot(const std::string& name) {
        auto* rs = w.E().FindSystem<eng::RenderSystem>();
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded
        // here and an empty bitmap goes back, which the caller's check on Empty() then stops at.
        EXPECT_NE(rs, nullptr);
        if (!rs) return {};
        eng::Bitmap img = rs->RenderOffscreen(540, 960);
        // Saved before any probe is compared, so a failing test still leaves its picture to look
        // at.
        img.SavePng(fs::path(RH_TEST_TMP) / (name + ".png"));
        return img;
    }
};

}  // namespace

// Probes are fractions of the screen from the top-left corner.
TEST_F(Pictures, ThePlayScreenShowsTheStickTheLaunchesAndTheButtons) {
    ASSERT_TRUE(w.Play(1));
    // Both conditions are needed: the stick must be up, and the loading overlay must be gone or
    // the probes would read its colour.
    ASSERT_TRUE(w.E().RunUntil([&] { return w.StickShown() && !w.ui->Loading().Shown(); }, 3));
    const eng::Bitmap img = Shot("ui_play");
    ASSERT_FALSE(img.Empty());
    const eng::Color32 sky{0x8F, 0xD3, 0xF4, 255};
    EXPECT_TRUE(Near(Probe(img, 0.5f, 0.5f), sky)) << "the scene shows through: " << Str(Probe(img, 0.5f, 0.5f));
    // White gets a tighter tolerance: each channel must be at least 235.
    EXPECT_TRUE(Near(Probe(img, 0.5f, 0.75f), {0xFF, 0xFF, 0xFF, 255}, 20))
        << "stick handle at rest " << Str(Probe(img, 0.5f, 0.75f));
    EXPECT_TRUE(Near(Probe(img, 0.5f, 0.13f), {0xEF, 0x3E, 0x36, 255}))
        << "middle launch icon " << Str(Probe(img, 0.5f, 0.13f));
    EXPECT_TRUE(Near(Probe(img, 0.75f, 0.078f), {0xFF, 0x9F, 0x1C, 255}))
        << "skip button " << Str(Probe(img, 0.75f, 0.078f));
    EXPECT_TRUE(Near(Probe(img, 0.1f, 0.057f), {0x43, 0x61, 0xEE, 255}))
        << "replay button " << Str(Probe(img, 0.1f, 0.057f));
}

TEST_F(Pictures, AClearShowsTheCardTheStarsAndTheButtons) {
    ASSERT_TRUE(w.Play(2));
    w.play->StageResult(true, 2);
    // A clear gets three seconds where a fail gets half of one, leaving time for the stars to
    // arrive before the shot.
    w.E().Advance(3.0f);
    const eng::Bitmap img = Shot("ui_clear");
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(Probe(img, 0.5f, 0.205f), {0x43, 0x61, 0xEE, 255})) << "ribbon " << Str(Probe(img, 0.5f, 0.205f));
    EXPECT_TRUE(Near(Probe(img, 0.5f, 0.29f), {0xFF, 0xD2, 0x3F, 255}))
        << "middle star " << Str(Probe(img, 0.5f, 0.29f));
    EXPECT_TRUE(Near(Probe(img, 0.32f, 0.85f), {0x2D, 0xC6, 0x53, 255}))
        << "next button " << Str(Probe(img, 0.32f, 0.85f));
    // The wider tolerance allows for the scene showing through the dimming layer and tinting it.
    EXPECT_TRUE(Near(Probe(img, 0.02f, 0.5f), {0x1B, 0x1F, 0x3B, 255}, 60))
        << "dimmed scene " << Str(Probe(img, 0.02f, 0.5f));
}

TEST_F(Pictures, AFailShowsItsRibbonAndTheRetryButton) {
    ASSERT_TRUE(w.Play(2));
    w.play->StageResult(false, 0);
    w.E().Advance(0.5f);
    const eng::Bitmap img = Shot("ui_fail");
    ASSERT_FALSE(img.Empty());
    // Beside the title, which stands in the middle of the ribbon.
    EXPECT_TRUE(Near(Probe(img, 0.2f, 0.29f), {0xEF, 0x3E, 0x36, 255})) << "ribbon " << Str(Probe(img, 0.2f, 0.29f));
    EXPECT_TRUE(Near(Probe(img, 0.3f, 0.58f), {0x43, 0x61, 0xEE, 255})) << "retry " << Str(Probe(img, 0.3f, 0.58f));
}

TEST_F(Pictures, TheLobbyShowsTheModeCardsWithTheSecondLocked) {
    // As after leaving a stage: the lobby behind the opening overlay.
    w.ui->SetLobby();
    w.ui->PlayStageLoadingOpen();
    w.E().Advance(0.6f);
    const eng::Bitmap img = Shot("ui_lobby");
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(Probe(img, 0.55f, 0.329f), {0x2E, 0xC4, 0xB6, 255}))
        << "mode 1 play button " << Str(Probe(img, 0.55f, 0.329f));
    EXPECT_TRUE(Near(Probe(img, 0.1f, 0.52f), {0x2B, 0x2D, 0x42, 255}, 30))
        << "mode 2 lock " << Str(Probe(img, 0.1f, 0.52f));
    EXPECT_TRUE(Near(Probe(img, 0.72f, 0.539f), {0xFF, 0x9F, 0x1C, 255}))
        << "mode 2 unlock button " << Str(Probe(img, 0.72f, 0.539f));
}

TEST_F(Pictures, TheStageListShowsTheGroupPicturesAndTheStagesStars) {
    // One saved clear puts three states side by side in the list: stage 1 cleared, stage 2 next
    // and stage 3 locked. The probes for them lie about 0.17 of the width apart, some 92 pixels.
    UserDataManager::instance()->SaveModeInfo(1, 1, 2);
    w.ui->SetLobby();
    w.ui->PlayStageLoadingOpen();
    w.ui->UiLobby()->UiStageMode()->ModeStage_OnClick(1);
    w.E().Advance(0.6f);
    const eng::Bitmap img = Shot("ui_stage_list");
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(Probe(img, 0.8f, 0.225f), {0x43, 0x61, 0xEE, 255}))
        << "title bar " << Str(Probe(img, 0.8f, 0.225f));
    EXPECT_TRUE(Near(Probe(img, 0.2f, 0.38f), {0x7C, 0xC3, 0x6E, 255}))
        << "group 1's hills " << Str(Probe(img, 0.2f, 0.38f));
    EXPECT_TRUE(Near(Probe(img, 0.12f, 0.468f), {0x2E, 0xC4, 0xB6, 255}))
        << "stage 1 cleared " << Str(Probe(img, 0.12f, 0.468f));
    EXPECT_TRUE(Near(Probe(img, 0.295f, 0.468f), {0x43, 0x61, 0xEE, 255}))
        << "stage 2 next " << Str(Probe(img, 0.295f, 0.468f));
    EXPECT_TRUE(Near(Probe(img, 0.465f, 0.468f), {0xC5, 0xCC, 0xD8, 255}))
        << "stage 3 locked " << Str(Probe(img, 0.465f, 0.468f));
}

TEST_F(Pictures, TheGroupClearPopupShowsBothGroups) {
    ASSERT_TRUE(w.Play(2));
    w.play->StageResult(true, 2);
    w.E().Advance(1.0f);
    auto* popup = w.Obj(kPlay + "/GroupClear");
    // Opened by hand instead of by finishing a group. The popup is activated first and then filled
    // by Init, and two frames pass before the shot.
    popup->SetActive(true);
    popup->GetComponent<UIGroupClearPopup>()->Init();
    w.E().RunFrames(2);
    const eng::Bitmap img = Shot("ui_group_clear");
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(Probe(img, 0.5f, 0.230f), {0x2E, 0xC4, 0xB6, 255})) << "header " << Str(Probe(img, 0.5f, 0.230f));
    EXPECT_TRUE(Near(Probe(img, 0.25f, 0.6f), {0x6A, 0x4C, 0x93, 255}, 60))
        << "next group's city " << Str(Probe(img, 0.25f, 0.6f));
}

TEST_F(Pictures, AFullRewardMeterOffersTheNextHero) {
    ASSERT_TRUE(w.Play(2));
    // Must come before the result: the meter stands at 3, and this clear adds the fourth step that
    // fills it and brings up the offer.
    savedrecords::AdvanceMeterTo(*UserDataManager::instance(), 3);
    w.play->StageResult(true, 2);
    w.E().Advance(3.0f);
    const eng::Bitmap img = Shot("ui_clear_reward");
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(Probe(img, 0.15f, 0.2f), {0x43, 0x61, 0xEE, 255})) << "band " << Str(Probe(img, 0.15f, 0.2f));
    EXPECT_TRUE(Near(Probe(img, 0.681f, 0.6355f), {0xFF, 0xD2, 0x3F, 255}))
        << "fourth step " << Str(Probe(img, 0.681f, 0.6355f));
    EXPECT_TRUE(Near(Probe(img, 0.3f, 0.734f), {0xFF, 0x9F, 0x1C, 255})) << "take it " << Str(Probe(img, 0.3f, 0.734f));
}

TEST_F(Pictures, TheHouseAdvertisementCoversTheScreen) {
    AdsManager::instance()->InitializeAds();
    // The first second lets the ad load, the second one lets its panel show. The callback is empty
    // because only the picture matters here.
    w.AdvanceRealtime(1.0f);
    AdsManager::instance()->ShowRewardAd(AdsType::RvClearAddGold, [](int) {});
    w.AdvanceRealtime(1.0f);
    const eng::Bitmap img = Shot("ui_house_ad");
    ASSERT_FALSE(img.Empty());
    // A point near the bottom left corner, at about column 26 and row 911, shows that the panel
    // reaches the edges and not just the middle.
    EXPECT_TRUE(Near(Probe(img, 0.05f, 0.95f), {0x3A, 0x0C, 0xA3, 255})) << "panel " << Str(Probe(img, 0.05f, 0.95f));
}
