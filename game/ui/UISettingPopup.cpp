/*
 * Shows the stored sound and vibration choices each time the popup is enabled, and writes each
 * toggle straight back to the user data. OnEnable loads the two flags; the switch handlers then
 * flip, redraw and save them, so there is no confirm step. The other handlers pass the tap on to
 * the consent screen, the debug tap counter or the UI manager, and closing only deactivates the
 * owner object.
 */
#include "game/ui/UISettingPopup.h"

#include "engine/audio/AudioListener.h"
#include "engine/content/Fields.h"
#include "engine/platform/Application.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/actors/GameAbove.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShow.h"

void UISettingPopup::Describe(eng::Fields& f) {
    f("check_Sound", check_Sound);
    f("check_Vibrate", check_Vibrate);
    f("privacy", privacy);
    f("text_Version", text_Version);
    f("image_Sound", image_Sound);
    f("sprite_SoundOn", sprite_SoundOn);
    f("sprite_SoundOff", sprite_SoundOff);
    f.Handler("Sound_OnClick", [this](int) { Sound_OnClick(); });
    f.Handler("Vibrate_OnClick", [this](int) { Vibrate_OnClick(); });
    f.Handler("Privacy_OnClick", [this](int) { Privacy_OnClick(); });
    f.Handler("Title_OnClick", [this](int) { Title_OnClick(); });
    f.Handler("Close_OnClick", [this](int) { Close_OnClick(); });
    f.Handler("Debug_OnClick", [this](int) { Debug_OnClick(); });
}

void UISettingPopup::OnEnable() {
    // The tap count starts over at each opening, so title taps from an earlier visit do not add up
    // with new ones.
    GameAbove::Get()->ResetDebugTaps();
    auto* user = UserDataManager::instance();
    // A stored value of exactly 1 means on; 0 or another number shows the switch as off.
    sound = user->Sound() == 1;
    vibrate = user->Vibration() == 1;
    ShowSound();
    UIShow::Set(check_Vibrate, vibrate);
    auto* kit = eng::PublisherKit::Current();
    // Without a publisher kit the button is hidden, just as it is where the consent rules do not
    // apply.
    UIShow::Set(privacy, kit && kit->GdprApplies());
    // The build's version, so a player's report names the build they play.
    if (text_Version) text_Version->SetText(std::string("v") + eng::Application::Version());
}

void UISettingPopup::ShowSound() {
    UIShow::Set(check_Sound, sound);
    UIShow::SoundIcon(image_Sound.get(), sprite_SoundOn, sprite_SoundOff, sound);
}

void UISettingPopup::Sound_OnClick() {
    // The flag flips first because the redraw, the save and the volume below all read it: from on,
    // the tick goes, false is saved and the volume becomes 0.
    sound = !sound;
    ShowSound();
    UserDataManager::instance()->SaveSound(sound);
    eng::AudioListener::SetVolume(sound ? 1.0f : 0.0f);
}

void UISettingPopup::Vibrate_OnClick() {
    vibrate = !vibrate;
    UIShow::Set(check_Vibrate, vibrate);
    UserDataManager::instance()->SaveVibration(vibrate);
}

void UISettingPopup::Privacy_OnClick() {
    if (auto* kit = eng::PublisherKit::Current()) kit->ShowConsentScreen();
}

void UISettingPopup::Title_OnClick() {
    GameAbove::Get()->CountDebugTap();
}

void UISettingPopup::Close_OnClick() {
    Owner()->SetActive(false);
}

void UISettingPopup::Debug_OnClick() {
    UIManager::instance()->SetDebug();
}
