#include "game/ui/UIManager.h"

#include "engine/content/Fields.h"
#include "game/core/BuildSettings.h"
#include "game/core/GameManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIPlay.h"

void UIManager::Describe(eng::Fields& f) {
    f("m_uiPlay", m_uiPlay);
    f("loadingClipSeconds", loadingClipSeconds);
}

void UIManager::Init() {
    SceneSingleton::Init();
    if (!IsRegistered()) return;
    stageLoadingShown = true;  // over everything until start-up ends
}

void UIManager::Load(std::function<void()> action) {
    if (action) action();
}

UIPlay* UIManager::UiPlay() const { return m_uiPlay.get(); }

void UIManager::LoadUI() {
    current = Screen::Lobby;
    stageLoadingShown = false;
    eng::Log::Info("UIManager: lobby");
}

void UIManager::SetLobby() {
    current = Screen::Lobby;
    goldShown = true;
    eng::Log::Info("UIManager: lobby");
}

void UIManager::SetPlay() {
    if (auto* play = UiPlay()) play->Init();
    current = Screen::Play;
    goldShown = false;
    eng::Log::Info("UIManager: play screen");
}

void UIManager::ShowGold(bool enable) { goldShown = enable; }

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

void UIManager::CloseStageLoading() {
    stageLoadingShown = true;
    StartRoutine(LoadingClip(1));
}

void UIManager::PlayStageLoadingOpen() {
    stageLoadingShown = true;
    StartRoutine(LoadingClip(2));
}

eng::Routine UIManager::LoadingClip(int endValue) {
    co_await eng::WaitSeconds(loadingClipSeconds);
    // The clip's end event.
    if (endValue == 1)
        StageManager::instance()->StageLoadingStart();
    else
        stageLoadingShown = false;
}

void UIManager::ShowStartupError(const std::string& text) {
    startupError = text;
    eng::Log::Error("The game cannot start: {}", text);
}
