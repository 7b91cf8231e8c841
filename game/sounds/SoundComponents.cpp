/*
 * Registers the sound manager and its pooled player with the engine's component registry.
 */
#include "game/sounds/SoundComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/sounds/SoundManager.h"
#include "game/sounds/SoundPlay.h"

void RegisterSoundComponents() {
    eng::ComponentRegistry::Register<SoundManager>();
    eng::ComponentRegistry::Register<SoundPlay>();
}
