#pragma once
#include "game/core/SceneSingleton.h"

/// Chooses, loads and chains stages. (Shell: stage loading comes with the stage.)
class StageManager : public SceneSingleton<StageManager> {
    RH_COMPONENT(StageManager)
public:
    void NextStage(bool isLobby);
    void UseMissile();

    bool IsFirstGameStart = false;
    int CurrentModeNo = 1;
    int CurrentStageNo = 0;
    int LaunchMissileCount = 0;  ///< launches the stage started with
    int MissileCount = 0;        ///< launches left
};
