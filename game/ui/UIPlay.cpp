#include "game/ui/UIPlay.h"

#include "engine/log/Log.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"

void UIPlay::Init() {
    joystickShown = false;
    skipShown = false;
}

void UIPlay::SetDrawJoystick(bool enable) { joystickShown = enable; }

void UIPlay::SetMissiles(int count) { missilesShown = count; }

void UIPlay::ShowButtonSkipStage(bool show) { skipShown = show; }

void UIPlay::StageResult(bool _clear, int rating) {
    eng::Log::Info("StageResult _clear : {}, rating : {}", _clear ? "True" : "False", rating);
    ++results;
    lastClear = _clear;
    lastRating = rating;
}

void UIPlay::OnPlayExit() {
    UIManager::instance()->PlayStageLoadingOpen();
    StageManager::instance()->ExitStage();
    UIManager::instance()->SetLobby();
    Init();
}
