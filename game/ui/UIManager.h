#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "game/core/Enums.h"
#include "game/core/SceneSingleton.h"

class UIPlay;

/// The UI root: screens, the loading overlay, popups and debug buttons.
/// (Shell: screens and their drawing come with the UI toolkit.)
class UIManager : public SceneSingleton<UIManager> {
    RH_COMPONENT(UIManager)
public:
    void Describe(eng::Fields& f) override;

    /// Reports completion first, then builds the screens.
    void Load(std::function<void()> action) override;
    void LoadUI();
    void SetLobby();
    void SetPlay();
    void ShowGold(bool enable);
    /// Switches debug mode on exactly when the tap count equals the build's debug tap count.
    void SetDebug();
    /// Start-up cannot go on (broken tables): shown over the loading overlay.
    void ShowStartupError(const std::string& text);
    const std::string& StartupError() const { return startupError; }

    /// Opens the error popup of the given kind.
    void SetErrorPopup(ErrorType type);

    /// The loading overlay: shows it (if hidden) and plays "UI_Loading_01",
    /// whose end asks the stage manager to load the stage.
    void CloseStageLoading();
    /// Plays "UI_Loading_02"; the overlay hides itself when it ends.
    void PlayStageLoadingOpen();
    bool StageLoadingShown() const { return stageLoadingShown; }

    UIPlay* UiPlay() const;

    /// Debug toggle: with debug mode on and this off, rewarded requests succeed at once.
    bool IsAdsOn = false;
    int errorPopups = 0;
    ErrorType lastError = ErrorType::Ads;
    bool goldShown = false;

    enum class Screen { None, Play, Lobby, BaseRoom };
    Screen current = Screen::None;

protected:
    void Init() override;

private:
    eng::Routine LoadingClip(int endValue);

    eng::Ref<UIPlay> m_uiPlay;
    float loadingClipSeconds = 0.4f;  ///< length of each overlay clip
    bool stageLoadingShown = false;
    std::string startupError;
};
