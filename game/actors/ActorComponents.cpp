#include "engine/content/ComponentRegistry.h"
#include "game/core/CoreComponents.h"
#include "game/actors/Player.h"

void RegisterActorComponents() {
    eng::ComponentRegistry::Register<Player>();
}
