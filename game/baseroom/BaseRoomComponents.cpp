#include "game/baseroom/BaseRoomComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/baseroom/BaseRoomManager.h"

void RegisterBaseRoomComponents() {
    eng::ComponentRegistry::Register<BaseRoomManager>();
}
