/*
 * Registers the game's component types by calling each module's own function, adding the two
 * top-level managers itself, and then links the modules. BootGame runs it before placing the
 * scene, whose content may name these types.
 */
#include "game/top/GameComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/actors/ActorComponents.h"
#include "game/baseroom/BaseRoomComponents.h"
#include "game/data/DataComponents.h"
#include "game/effects/EffectComponents.h"
#include "game/resources/ResourceComponents.h"
#include "game/services/ServiceComponents.h"
#include "game/sounds/SoundComponents.h"
#include "game/stage/StageComponents.h"
#include "game/top/GameManager.h"
#include "game/top/LoadingManager.h"
#include "game/top/ModuleLinks.h"
#include "game/ui/UIComponents.h"

void RegisterGameComponents() {
    eng::ComponentRegistry::Register<GameManager>();
    eng::ComponentRegistry::Register<LoadingManager>();
    RegisterServiceComponents();
    RegisterDataComponents();
    RegisterEffectComponents();
    RegisterSoundComponents();
    RegisterResourceComponents();
    RegisterBaseRoomComponents();
    RegisterActorComponents();
    RegisterStageComponents();
    RegisterUIComponents();
    // Connects interfaces such as StageScreensAbove, through which the stage code reaches the UI
    // above it.
    LinkGameModules();
}
