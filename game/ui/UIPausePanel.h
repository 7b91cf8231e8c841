#pragma once
#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

/// The pause panel over a stage: the stage's time stands still while it is
/// shown; resume, retry, the sound switch and the way back to the lobby.
class UIPausePanel : public eng::Component {
    RH_COMPONENT(UIPausePanel)
public:
    void Describe(eng::Fields& f) override;
    void OnEnable() override;

    void Show(bool show);
    bool Shown() const;

    void Resume_OnClick();
    void Retry_OnClick();
    void Sound_OnClick();
    void Lobby_OnClick();
    /// Refreshes the sound button's label (the M key switches sound too).
    void RefreshSound();

    /// the sound switch's label, "SOUND ON" or "SOUND OFF"
    eng::Ref<eng::Text> text_Sound;
    /// The button's speaker, and its pictures for sound on and off.
    eng::Ref<eng::Image> image_Sound;
    eng::Asset<eng::Sprite> sprite_SoundOn;   ///< the speaker picture while sound is on
    eng::Asset<eng::Sprite> sprite_SoundOff;  ///< the speaker picture while sound is off

private:
    float timeScaleBefore = 1;
};
