#pragma once
#include "engine/scene/Component.h"

/// The lobby. For now it holds the first mode's card and its play button.
class UILobby : public eng::Component {
    RH_COMPONENT(UILobby)
public:
    void Describe(eng::Fields& f) override;
    void Init();
    /// Starts the stage after the mode's last cleared one.
    void ModePlay_OnClick(int mode);

    int gotoMod = 0;
    int gotoPlayMode = 0;
};
