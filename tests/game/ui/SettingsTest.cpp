/*
 * Presses the buttons of the lobby's settings popup and checks what a press changes: the objects
 * shown, the listener's volume, the saved user data, the debug flag and the stored consent answer.
 * The fixture puts a UIWorld in the lobby, and the tests call Open before they Click by object
 * path. Most of the state lives in singletons shared with the game, so closing and reopening the
 * popup shows what is read back from them. The last test sets the pause panel against the same
 * sound setting.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/AudioListener.h"
#include "engine/content/Template.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/base/BuildSettings.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIPausePanel.h"
#include "game/ui/UISettingPopup.h"
#include "tests/game/ui/UITestWorld.h"

using namespace uitest;

namespace {

const std::string kSetting = "Canvas/Safe/Lobby/Setting";

struct Settings : ::testing::Test {
    UIWorld w{"ui_settings"};
    void SetUp() override {
        // Saved before SetLobby, so the lobby is built from a record that already has stage 1 of
        // mode 1.
        UserDataManager::instance()->SaveModeInfo(1, 1, 2);
        w.ui->SetLobby();
    }
    // Presses a button by its path below the popup. A missing object or button fails the
    // assertion, which leaves this helper but not the calling test.
    void Click(const std::string& path) {
        auto* o = w.Obj(kSetting + "/" + path);
        auto* button = o ? o->GetComponent<eng::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    // The lobby's own button lies outside the popup's path, so Click cannot reach it.
    void Open() {
        w.Obj("Canvas/Safe/Lobby/Settings")->GetComponent<eng::Button>()->Click();
        ASSERT_TRUE(w.Shown(kSetting));
    }
};

}  // namespace

TEST_F(Settings, SoundAndVibrationTakeEffectAtOnceAndAreSaved) {
    Open();
    EXPECT_TRUE(w.Shown(kSetting + "/Card/Sound/Switch/On"));
    Click("Card/Sound/Switch");
    EXPECT_FALSE(w.Shown(kSetting + "/Card/Sound/Switch/On"));
    // The volume is the effect at once; the saved value below is what the next opening reads.
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0.0f);
    EXPECT_EQ(UserDataManager::instance()->Sound(), 0);
    Click("Card/Vibrate/Switch");
    EXPECT_EQ(UserDataManager::instance()->Vibration(), 0);

    // Reopened, the popup reads the saved settings; turning sound on again restores the volume.
    Click("Card/Close");
    EXPECT_FALSE(w.Shown(kSetting));
    Open();
    EXPECT_FALSE(w.Shown(kSetting + "/Card/Sound/Switch/On"));
    EXPECT_FALSE(w.Shown(kSetting + "/Card/Vibrate/Switch/On"));
    Click("Card/Sound/Switch");
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(UserDataManager::instance()->Sound(), 1);
}

TEST_F(Settings, TheDebugSwitchNeedsExactlyTheBuildsTitleTapsSinceTheLastOpening) {
    const int taps = BuildSettings::DebugTapCount();
    auto* gm = GameManager::instance();
    struct Case {
        const char* what;
        // In the split case 2 and taps - 2 add up to the full count, so it stays off only if
        // reopening starts the count again.
        int before, after;  // taps before and after reopening the popup
        bool debug;
    } cases[] = {{"one short", 0, taps - 1, false},
                 {"exact", 0, taps, true},
                 {"one over", 0, taps + 1, false},
                 {"split by a reopening", 2, taps - 2, false}};
    for (const auto& c : cases) {
        // Cleared for each case, or the flag set by "exact" would carry over into "one over".
        gm->IsDebugMode = false;
        Open();
        for (int i = 0; i < c.before; ++i) Click("Card/Header/T");
        Click("Card/Close");
        Open();
        for (int i = 0; i < c.after; ++i) Click("Card/Header/T");
        // The taps alone are not the switch: this press follows them and must find the exact
        // count.
        Click("Card/Version");
        EXPECT_EQ(gm->IsDebugMode, c.debug) << c.what;
        EXPECT_EQ(gm->DebugClickCount, 0) << "the switch resets the count";
        Click("Card/Close");
    }
    // Debug mode opens the locked modes in the lobby at once.
    gm->IsDebugMode = false;
    Open();
    for (int i = 0; i < taps; ++i) Click("Card/Header/T");
    Click("Card/Version");
    // The lock has to go while the popup is still open, with no second SetLobby.
    EXPECT_FALSE(w.Shown("Canvas/Safe/Lobby/ModeView/Card2/Lock"));
}

TEST_F(Settings, ThePrivacyButtonOpensTheConsentScreenWhoseAnswerIsKept) {
    auto* kit = eng::PublisherKit::Current();
    // Changed while the popup is closed, because the button's visibility is checked on the next
    // opening.
    kit->Config().gdprApplies = false;
    Open();
    EXPECT_FALSE(w.Shown(kSetting + "/Card/Privacy")) << "no consent rules, no button";
    Click("Card/Close");
    kit->Config().gdprApplies = true;
    Open();
    ASSERT_TRUE(w.Shown(kSetting + "/Card/Privacy"));
    Click("Card/Privacy");
    w.E().RunFrames(1);
    EXPECT_TRUE(w.Shown("AdCanvas/Consent/Panel"));
    w.Obj("AdCanvas/Consent/Panel/Card/Deny")->GetComponent<eng::Button>()->Click();
    w.E().RunFrames(1);
    EXPECT_FALSE(w.Shown("AdCanvas/Consent/Panel"));
    EXPECT_EQ(kit->ConsentStatus(), "Denied");
    // Kept in the data folder, where the next start-up reads it.
    std::ifstream in(w.te->dataDir / "consent.json");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept.find(R"("consentStatus":"Denied")"), std::string::npos) << kept;
}

// The speaker shows the state the switch is in, in the lobby's popup and in
// the pause panel alike, also when sound was switched off elsewhere first.
TEST_F(Settings, TheSpeakerShowsWhetherSoundIsOn) {
    // Gives "none" for a missing icon, image or sprite, so the comparison fails with a readable
    // value instead of a null access.
    auto sprite = [](eng::SceneObject* icon) {
        auto* image = icon ? icon->GetComponent<eng::Image>() : nullptr;
        return image && image->GetSprite() ? image->GetSprite()->ResourcePath() : std::string("none");
    };
    Open();
    // The pointer is used again after the popup is closed and reopened, so the popup's objects
    // must outlive a close.
    auto* icon = w.Obj(kSetting + "/Card/Sound/Icon");
    EXPECT_EQ(sprite(icon), "Image/UI/IconSound");
    Click("Card/Sound/Switch");
    EXPECT_EQ(sprite(icon), "Image/UI/IconSoundOff");
    Click("Card/Close");
    Open();
    EXPECT_EQ(sprite(icon), "Image/UI/IconSoundOff") << "reopened with sound off";

    // Created after the popup switched sound off, so its icon can be right only by reading the
    // shared setting.
    eng::SceneObject* pause = eng::Instantiate("Prefab/UI/Play/PausePanel");
    ASSERT_NE(pause, nullptr);
    pause->SetActive(true);
    auto* panel = pause->GetComponent<UIPausePanel>();
    auto* pauseIcon = pause->Find("Card/ButtonSound/Icon");
    EXPECT_EQ(sprite(pauseIcon), "Image/UI/IconSoundOff");
    // Pressed twice, from off to on and back, to see the icon follow both ways.
    panel->Sound_OnClick();
    EXPECT_EQ(sprite(pauseIcon), "Image/UI/IconSound");
    panel->Sound_OnClick();
    EXPECT_EQ(sprite(pauseIcon), "Image/UI/IconSoundOff");
}
