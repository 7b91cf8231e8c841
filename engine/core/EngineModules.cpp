#include "engine/core/EngineModules.h"

#include "engine/core/Engine.h"
#include "engine/scene/Layers.h"

namespace eng {

void InstallEngineModules(Engine& engine) {
    (void)engine;
    Layers::Reset();
}

}  // namespace eng
