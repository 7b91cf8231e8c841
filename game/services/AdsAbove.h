#pragma once
#include "game/base/Enums.h"
#include "game/base/Provided.h"

/// What the advertisement door asks of the game above it: where an error is
/// shown, and whether a rewarded request is granted without an advertisement.
/// Implemented above, in game/top (`LinkGameModules`), over the UI root and the game manager.
class AdsAbove : public Provided<AdsAbove> {
public:
    /// Shows the player an error (no network, no advertisement ready).
    virtual void ShowAdError(ErrorType type) = 0;
    /// True where a rewarded request is granted at once (debug mode with advertisements off).
    virtual bool GrantWithoutAd() const = 0;

protected:
    virtual ~AdsAbove() = default;
};
