#pragma once
#include "engine/scene/Component.h"

/// The play screen. (Shell: panels, joystick and buttons come with the UI.)
class UIPlay : public eng::Component {
    RH_COMPONENT(UIPlay)
public:
    void Init();
    void SetDrawJoystick(bool enable);
    void SetMissiles(int count);
    void ShowButtonSkipStage(bool show);
    void StageResult(bool _clear, int rating);
    void OnPlayExit();

    bool joystickShown = false;
    bool skipShown = false;
    int missilesShown = 0;
    int results = 0;
    bool lastClear = false;
    int lastRating = -1;
};
