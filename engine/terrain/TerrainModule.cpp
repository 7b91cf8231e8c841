/*
 * Makes the terrain component types known to the shared component registry through a single free
 * function. Nothing here registers on its own: the types are added when the function is called, so
 * that call must come before the registry is asked for them.
 */
#include "engine/terrain/TerrainModule.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/terrain/DestructibleFixture.h"
#include "engine/terrain/DestructibleSpawner.h"
#include "engine/terrain/DestructibleSprite.h"
#include "engine/terrain/ExplosionStamp.h"
#include "engine/terrain/FixtureGroup.h"
#include "engine/terrain/LiquidEmitter.h"
#include "engine/terrain/RepeatStamp.h"

namespace eng {

void RegisterTerrainComponents() {
    ComponentRegistry::Register<DestructibleSprite>();
    ComponentRegistry::Register<RepeatStamp>();
    ComponentRegistry::Register<ExplosionStamp>();
    ComponentRegistry::Register<DestructibleSpawner>();
    ComponentRegistry::Register<DestructibleFixture>();
    ComponentRegistry::Register<FixtureGroup>();
    ComponentRegistry::Register<LiquidEmitter>();
}

}  // namespace eng
