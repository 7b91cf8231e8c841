#include "game/baseroom/BaseRoomManager.h"

void BaseRoomManager::Enter(int prevMode) { eng::Log::Info("BaseRoomManager: Enter({})", prevMode); }
