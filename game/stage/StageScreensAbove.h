#pragma once
#include "game/base/Provided.h"

/// The screens the stage flow switches between.
/// Implemented above, by `UIManager` (game/ui); linked in `LinkGameModules`.
class StageScreensAbove : public Provided<StageScreensAbove> {
public:
    virtual void SetPlay() = 0;
    virtual void ShowGold(bool enable) = 0;
    /// Lifts the loading overlay off a freshly placed stage.
    virtual void PlayStageLoadingOpen() = 0;
    /// Covers the screen; the end of its clip starts loading the stage.
    virtual void CloseStageLoading() = 0;
    /// The stage is going away: every pooled piece shown for it (health bars,
    /// gold pieces in flight) goes back to its pool.
    virtual void ReturnStagePieces() = 0;
    /// The stage could not be placed: the overlay lifts and the player is told,
    /// with the play screen's buttons (home, retry, skip) to go on from.
    virtual void StageLoadFailed() = 0;

protected:
    virtual ~StageScreensAbove() = default;
};
