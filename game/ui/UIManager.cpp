#include "game/ui/UIManager.h"

#include "game/core/BuildSettings.h"
#include "game/core/GameManager.h"

void UIManager::Load(std::function<void()> action) {
    if (action) action();
}

void UIManager::SetPlay() {
    current = Screen::Play;
    eng::Log::Info("UIManager: play screen");
}

void UIManager::LoadUI() {
    current = Screen::Lobby;
    eng::Log::Info("UIManager: lobby");
}

void UIManager::SetDebug() {
    auto* gm = GameManager::instance();
    gm->IsDebugMode = gm->DebugClickCount == BuildSettings::DebugTapCount();
    gm->DebugClickCount = 0;
}

void UIManager::SetErrorPopup(ErrorType type) {
    ++errorPopups;
    lastError = type;
    eng::Log::Info("UIManager: error popup {}", ToString(type));
}
