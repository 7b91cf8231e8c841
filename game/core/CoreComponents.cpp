/*
 * Fills the component registry that content uses to find component types by name.
 * RegisterGameComponents() is the single entry point and calls one function per module; the core
 * module's own list is here too. A new component type belongs in its module's function, and a new
 * module needs a call in the entry point.
 */
#include "game/core/CoreComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/CameraShake.h"
#include "game/core/CameraZoomInOut.h"
#include "game/core/Effect.h"
#include "game/core/EffectManager.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingManager.h"
#include "game/core/ResourceManager.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundPlay.h"

using eng::ComponentRegistry;

void RegisterGameComponents() {
    RegisterCoreComponents();
    RegisterDataComponents();
    RegisterStageComponents();
    RegisterActorComponents();
    RegisterBaseRoomComponents();
    RegisterUIComponents();
    RegisterServiceComponents();
}

void RegisterCoreComponents() {
    ComponentRegistry::Register<GameManager>();
    ComponentRegistry::Register<LoadingManager>();
    ComponentRegistry::Register<EffectManager>();
    ComponentRegistry::Register<Effect>();
    ComponentRegistry::Register<ResourceManager>();
    ComponentRegistry::Register<SoundManager>();
    ComponentRegistry::Register<SoundPlay>();
    ComponentRegistry::Register<BackgroundScroll>();
    // Registered although they do little themselves, so that content naming them still finds a
    // type.
    ComponentRegistry::Register<CameraZoomInOut>();
    ComponentRegistry::Register<CameraShake>();
}
