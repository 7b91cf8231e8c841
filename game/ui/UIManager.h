#pragma once
#include <functional>

#include "game/core/Enums.h"
#include "game/core/SceneSingleton.h"

/// The UI root: screens, overlays and popups. (Shell: screens come with the UI.)
class UIManager : public SceneSingleton<UIManager> {
    RH_COMPONENT(UIManager)
public:
    /// Reports completion first, then builds the screens.
    void Load(std::function<void()> action) override;
    void SetPlay();
    void LoadUI();
    /// Switches debug mode on exactly when the tap count equals the build's debug tap count.
    void SetDebug();

    /// Opens the error popup of the given kind.
    void SetErrorPopup(ErrorType type);

    /// Debug toggle: with debug mode on and this off, rewarded requests succeed at once.
    bool IsAdsOn = false;
    int errorPopups = 0;
    ErrorType lastError = ErrorType::Ads;

    enum class Screen { None, Play, Lobby };
    Screen current = Screen::None;
};
