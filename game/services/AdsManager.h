#pragma once
#include "game/core/SceneSingleton.h"

/// Rewarded advertising. (Shell: advertising comes with the stage issue.)
class AdsManager : public SceneSingleton<AdsManager> {
    RH_COMPONENT(AdsManager)
public:
    void InitializeAds();
    bool initialized = false;
};
