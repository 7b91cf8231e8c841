#include "engine/core/EngineModules.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/scene/Layers.h"
#include "engine/terrain/TerrainModule.h"

namespace eng {

void InstallEngineModules(Engine& engine) {
    Layers::Reset();
    engine.AddOwnedSystem(std::make_unique<PublisherKit>(engine.Config().contentDir, engine.Config().dataDir));
    RegisterPhysicsComponents();
    InstallPhysics(engine);
    RegisterTerrainComponents();
}

}  // namespace eng
