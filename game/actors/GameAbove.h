#pragma once
#include "game/base/Provided.h"

class CameraShake;
class Player;

/// What the actors, the stage and the UI ask of the game manager.
/// Implemented above, by `GameManager` (game/top); linked in `LinkGameModules`.
class GameAbove : public Provided<GameAbove> {
public:
    virtual Player* GetPlayer() const = 0;
    virtual void SetPlayer(Player* p) = 0;
    virtual CameraShake* GetCameraShake() const = 0;
    /// Content: the head is launched instead of the fist.
    virtual bool LaunchHead() const = 0;
    virtual bool DebugMode() const = 0;
    /// One tap on the hidden debug switch.
    virtual void CountDebugTap() = 0;
    /// The count starts again (each opening of the settings popup).
    virtual void ResetDebugTaps() = 0;
    /// Debug mode goes on exactly when the taps counted equal tapsNeeded; the count starts again.
    virtual void SwitchDebugMode(int tapsNeeded) = 0;
    /// One paced haptic pulse.
    virtual void Vibrate() = 0;
    /// A launch request from the joystick; z in degrees.
    virtual void Launcher(float z) = 0;

protected:
    virtual ~GameAbove() = default;
};
