#pragma once
#include "game/core/SceneSingleton.h"

/// Pooled sound effects. (Shell.)
class SoundManager : public SceneSingleton<SoundManager> {
    RH_COMPONENT(SoundManager)
};
