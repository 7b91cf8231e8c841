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
    eng::Asset<eng::Sprite> sprite_SoundOn, sprite_SoundOff;

private:
    void ShowSound();
    eng::Ref<eng::SceneObject> check_Sound, check_Vibrate, privacy;
    eng::Ref<eng::Text> text_Version;
};
