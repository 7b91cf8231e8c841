/*
 * Sets up the engine's built-in parts in a fixed order: layers are reset first, physics component
 * types are registered before physics is installed and terrain's before the renderer, and a
 * PublisherKit built from the config's content and data folders joins last, owned by the engine.
 */
#include "engine/core/EngineModules.h"

#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/PlatformModule.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Layers.h"
#include "engine/terrain/TerrainModule.h"
#include "engine/ui/UIModule.h"

namespace eng {

void InstallEngineModules(Engine& engine) {
    Layers::Reset();
    InstallPlatformModule(engine);
    InstallInputModule(engine);
    RegisterPhysicsComponents();
    InstallPhysics(engine);
    RegisterTerrainComponents();
    InstallRenderModule(engine);
    InstallUIModule(engine);
    InstallAnimModule(engine);
    InstallAudioModule(engine);
    engine.AddOwnedSystem(std::make_unique<PublisherKit>(engine.Config().contentDir, engine.Config().dataDir));
}

}  // namespace eng
