/*
 * Hands the actor component classes to the engine's ComponentRegistry, one Register call per type.
 * The function keeps no state of its own and returns nothing; its whole effect is on the registry.
 * It has to run before content that uses these components is loaded.
 */
#include "game/actors/ActorComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/actors/Bomb.h"
#include "game/actors/DiggableGround.h"
#include "game/actors/Drill.h"
#include "game/actors/Enemy.h"
#include "game/actors/Explosion.h"
#include "game/actors/GroundOutline.h"
#include "game/actors/LiquidRenderer.h"
#include "game/actors/Missile.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Person.h"
#include "game/actors/Player.h"
#include "game/actors/Punch.h"
#include "game/actors/Rope.h"
#include "game/actors/Shield.h"
#include "game/actors/Struct.h"
#include "game/actors/Switch.h"
#include "game/actors/SwitchTargetAnim.h"
#include "game/actors/Water.h"
#include "game/actors/Weapon.h"

// The list is kept by hand: a new component that content should name needs its header included
// above and a line here. Register gets the class as a template argument, so no name string appears
// in this list. Plain helpers such as ExplosionForce and BlastValues do not derive from
// eng::Component and so have no line.
void RegisterActorComponents() {
    eng::ComponentRegistry::Register<Player>();
    eng::ComponentRegistry::Register<MissileMovement>();
    eng::ComponentRegistry::Register<Punch>();
    eng::ComponentRegistry::Register<Rope>();
    eng::ComponentRegistry::Register<Shield>();
    eng::ComponentRegistry::Register<Enemy>();
    eng::ComponentRegistry::Register<Explosion>();
    eng::ComponentRegistry::Register<Person>();
    eng::ComponentRegistry::Register<Bomb>();
    eng::ComponentRegistry::Register<Missile>();
    eng::ComponentRegistry::Register<Water>();
    eng::ComponentRegistry::Register<Weapon>();
    eng::ComponentRegistry::Register<Drill>();
    eng::ComponentRegistry::Register<GroundOutline>();
    eng::ComponentRegistry::Register<Switch>();
    eng::ComponentRegistry::Register<SwitchTargetAnim>();
    eng::ComponentRegistry::Register<Struct>();
    eng::ComponentRegistry::Register<DiggableGround>();
    eng::ComponentRegistry::Register<LiquidRenderer>();
}
