#include "engine/content/ComponentRegistry.h"
#include "game/core/CoreComponents.h"
#include "game/baseroom/BaseRoomManager.h"

void RegisterBaseRoomComponents() {
    eng::ComponentRegistry::Register<BaseRoomManager>();
}
