#include "engine/content/ComponentRegistry.h"
#include "game/core/CoreComponents.h"
#include "game/services/AdsManager.h"

void RegisterServiceComponents() {
    eng::ComponentRegistry::Register<AdsManager>();
}
