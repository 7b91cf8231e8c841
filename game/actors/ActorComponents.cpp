#include "engine/content/ComponentRegistry.h"
#include "game/actors/Enemy.h"
#include "game/actors/Explosion.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Person.h"
#include "game/actors/Player.h"
#include "game/actors/Punch.h"
#include "game/core/CoreComponents.h"

void RegisterActorComponents() {
    eng::ComponentRegistry::Register<Player>();
    eng::ComponentRegistry::Register<MissileMovement>();
    eng::ComponentRegistry::Register<Punch>();
    eng::ComponentRegistry::Register<Shield>();
    eng::ComponentRegistry::Register<Enemy>();
    eng::ComponentRegistry::Register<Explosion>();
    eng::ComponentRegistry::Register<Person>();
}
