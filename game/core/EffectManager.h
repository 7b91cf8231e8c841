#pragma once
#include "game/core/SceneSingleton.h"

/// Pooled visual effects. (Shell: the pools come with the stage.)
class EffectManager : public SceneSingleton<EffectManager> {
    RH_COMPONENT(EffectManager)
public:
    /// Builds the effect pools; called once by start-up.
    void LoadeEffects() { effectsLoaded = true; }
    /// Returns every effect in use to its pool.
    void ReleaseAllEffect() {}
    bool effectsLoaded = false;
};
