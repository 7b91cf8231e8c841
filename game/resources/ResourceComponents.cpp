/*
 * Registers ResourceManager with the engine's component registry.
 */
#include "game/resources/ResourceComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/resources/ResourceManager.h"

void RegisterResourceComponents() {
    eng::ComponentRegistry::Register<ResourceManager>();
}
