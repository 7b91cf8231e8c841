/*
 * Builds up a new engine in one pass, resetting layers and platform state, then registering
 * component types and handing systems over as unique_ptrs, with the headless flag and the folders
 * taken from the engine's config.
 */
#include "engine/runtime/EngineModules.h"

#include <memory>

#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformModule.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Layers.h"
#include "engine/terrain/TerrainModule.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UISystem.h"

namespace eng {

// The systems run in the order they are added here, so this order is the
// order of each frame's hooks.
void InstallEngineModules(Engine& engine) {
    Layers::Reset();
    ResetPlatform(engine.Config().headless);
    engine.AddOwnedSystem(std::make_unique<InputSystem>());
    RegisterPhysicsComponents();
    // The call gives back the installed world, so the settings are read into the very object the
    // engine runs; the engine's resources must be ready by now.
    engine.AddOwnedSystem(std::make_unique<PhysicsWorld>())->LoadSettings(engine.GetResources());
    RegisterTerrainComponents();
    RegisterRenderComponents();
    engine.AddOwnedSystem(std::make_unique<RenderSystem>());
    RegisterUIComponents();
    engine.AddOwnedSystem(std::make_unique<UISystem>());
    RegisterAnimComponents();
    engine.AddOwnedSystem(std::make_unique<AnimSystem>());
    RegisterAudioComponents();
    // Negated: a headless run passes false here.
    engine.AddOwnedSystem(std::make_unique<AudioSystem>(!engine.Config().headless));
    engine.AddOwnedSystem(std::make_unique<PublisherKit>(engine.Config().contentDir, engine.Config().dataDir));
}

}  // namespace eng
