/*
 * Registers the advertisement manager and the two panels that draw the publisher kit's screens
 * with the engine's component registry.
 */
#include "game/services/ServiceComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/services/AdsManager.h"
#include "game/services/ConsentPanel.h"
#include "game/services/HouseAdPanel.h"

void RegisterServiceComponents() {
    eng::ComponentRegistry::Register<AdsManager>();
    eng::ComponentRegistry::Register<HouseAdPanel>();
    eng::ComponentRegistry::Register<ConsentPanel>();
}
