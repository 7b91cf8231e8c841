#pragma once
#include "engine/base/Object.h"
#include "game/actors/GameAbove.h"
#include "game/base/SceneSingleton.h"

class Player;
class CameraZoomInOut;
class CameraShake;

/// The top-level controller: finishes start-up, paces vibration, takes the
/// launch gesture and holds the hidden debug mode.
class GameManager : public SceneSingleton<GameManager>, public GameAbove {
    RH_COMPONENT(GameManager)
public:
    void Describe(eng::Fields& f) override;

    /// The last step of start-up; called once by the loading manager.
    void InitGame();
    /// Launch request from the play screen's joystick; z in degrees.
    void Launcher(float _z) override;
    /// One paced haptic pulse.
    void Vibrate() override;

    static constexpr float VIBRATE_INTERVAL = 0.1f;  ///< seconds between two pulses at least

    bool LaunchHead() const override { return launchHead; }
    Player* GetPlayer() const override;
    void SetPlayer(Player* p) override;
    CameraZoomInOut* GetCameraZoomInOut() const;
    CameraShake* GetCameraShake() const override;
    bool DebugMode() const override { return IsDebugMode; }
    void CountDebugTap() override { ++DebugClickCount; }
    void ResetDebugTaps() override { DebugClickCount = 0; }
    void SwitchDebugMode(int tapsNeeded) override;

    bool IsDebugMode = false;
    int DebugClickCount = 0;
    bool initGameCalled = false;

protected:
    void Init() override;

private:
    eng::Routine OnInitialized_OrvexKit();
    eng::Routine LoadGame();

    bool launchHead = false;  ///< content: launch the head instead of the fist
    float m_prevVibrateTIme = 0;
    eng::Ref<Player> player;
    eng::Ref<CameraZoomInOut> cameraZoomInOut;
    eng::Ref<CameraShake> cameraShake;
};
