/*
 * Registers the effect components with the engine's component registry; a new component in this
 * folder needs its own line here.
 */
#include "game/effects/EffectComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/effects/BackgroundScroll.h"
#include "game/effects/CameraShake.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectManager.h"

void RegisterEffectComponents() {
    eng::ComponentRegistry::Register<EffectManager>();
    eng::ComponentRegistry::Register<Effect>();
    eng::ComponentRegistry::Register<BackgroundScroll>();
    eng::ComponentRegistry::Register<CameraShake>();
}
