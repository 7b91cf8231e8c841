#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Text;
}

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

    eng::Ref<eng::Text> text_Sound;

private:
    float timeScaleBefore = 1;
};
