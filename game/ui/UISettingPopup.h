#pragma once
#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace eng {
class Image;
}  // namespace eng

/// The lobby's settings: sound and vibration switches, the privacy button
/// (the publisher kit's consent screen, where consent rules apply) and the
/// title, whose taps count towards the hidden debug mode, and the version label at its foot.
class UISettingPopup : public eng::Component {
    RH_COMPONENT(UISettingPopup)
public:
    void Describe(eng::Fields& f) override;
    void OnEnable() override;

    void Sound_OnClick();
    void Vibrate_OnClick();
    void Privacy_OnClick();
    void Title_OnClick();
    void Close_OnClick();
    /// The content's debug switch: debug mode goes on when the title was tapped the build's number of times.
    void Debug_OnClick();

    bool sound = true;
    bool vibrate = true;

    /// The speaker beside the switch, and its pictures for sound on and off.
    eng::Ref<eng::Image> image_Sound;
    eng::Asset<eng::Sprite> sprite_SoundOn;   ///< the speaker picture while sound is on
    eng::Asset<eng::Sprite> sprite_SoundOff;  ///< the speaker picture while sound is off

private:
    void ShowSound();
    eng::Ref<eng::SceneObject> check_Sound;    ///< the sound switch's tick, shown while sound is on
    eng::Ref<eng::SceneObject> check_Vibrate;  ///< the vibration switch's tick, shown while vibration is on
    eng::Ref<eng::SceneObject> privacy;        ///< the privacy settings button, shown where the consent rules apply
    eng::Ref<eng::Text> text_Version;          ///< the game's version, "v" and the build's number
};
