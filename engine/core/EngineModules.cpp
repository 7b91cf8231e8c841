#include "engine/core/EngineModules.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Layers.h"

namespace eng {

void InstallEngineModules(Engine& engine) {
    Layers::Reset();
    RegisterPhysicsComponents();
    InstallPhysics(engine);
}

}  // namespace eng
