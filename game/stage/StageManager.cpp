#include "game/stage/StageManager.h"

void StageManager::NextStage(bool isLobby) {
    ++CurrentStageNo;
    eng::Log::Info("StageManager: NextStage({}) -> mode {} stage {}", isLobby, CurrentModeNo, CurrentStageNo);
}

void StageManager::UseMissile() {
    if (MissileCount > 0) --MissileCount;
}
