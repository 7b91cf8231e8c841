#include "engine/core/EngineModules.h"

#include "engine/core/Engine.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Layers.h"

namespace eng {

void InstallEngineModules(Engine& engine) {
    Layers::Reset();
    InstallRenderModule(engine);
    engine.AddOwnedSystem(std::make_unique<PublisherKit>());
}

}  // namespace eng
