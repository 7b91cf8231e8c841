#include "game/data/UserDataManager.h"

void UserDataManager::Load(std::function<void()> action) {
    if (action) action();
}

int UserDataManager::GetModeLastClearStageNo(int) const { return 0; }
