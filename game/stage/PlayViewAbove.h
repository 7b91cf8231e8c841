#pragma once
#include "game/base/Provided.h"

/// The play screen as the stage drives it.
/// Implemented above, by `UIPlay` (game/ui); linked in `LinkGameModules`.
class PlayViewAbove : public Provided<PlayViewAbove> {
public:
    virtual void SetDrawJoystick(bool enable) = 0;
    virtual void SetMissiles(int count) = 0;
    virtual void ShowButtonSkipStage(bool show) = 0;
    /// The result panel: cleared or failed, with the stars earned.
    virtual void StageResult(bool _clear, int rating) = 0;
    virtual void OnPlayExit() = 0;
    /// Shows the rating popup in place of the clear result (its closing shows the result); false without one.
    virtual bool ShowRatePopup() = 0;
    /// How much of the screen's height, from its top, the play screen's bar
    /// covers (0 to 1): the stage's view is fitted below it.
    virtual float TopBarShare() const = 0;

protected:
    virtual ~PlayViewAbove() = default;
};
