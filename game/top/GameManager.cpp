/*
 * Starts the game and passes the player's launches on to the stage flow. InitGame starts the
 * advertisement set-up in the background, applies the sound setting, loads the effects and then
 * picks one opening: a requested screen, the first stage or the lobby. Launcher checks
 * StageManager's run state before a launch and reports an accepted one back to it.
 */
#include "game/top/GameManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/content/Fields.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/time/Time.h"
#include "game/actors/Player.h"
#include "game/baseroom/BaseRoomManager.h"
#include "game/data/UserDataManager.h"
#include "game/effects/CameraShake.h"
#include "game/effects/EffectManager.h"
#include "game/services/AdsManager.h"
#include "game/stage/CameraZoomInOut.h"
#include "game/stage/StageManager.h"
#include "game/ui/StartScreens.h"
#include "game/ui/UIManager.h"

void GameManager::Describe(eng::Fields& f) {
    f("launchHead", launchHead);
}

void GameManager::Init() {
    SceneSingleton::Init();
    // An instance that did not become the registered one stops here, without touching the
    // application settings or looking up the camera.
    if (!IsRegistered()) return;
    eng::Application::SetTargetFrameRate(60);
    eng::Application::SetScreenNeverSleep(true);
    if (auto* scene = Owner()->GetScene())
        if (auto* cam = scene->FindWithTag("MainCamera")) {
            cameraZoomInOut = cam->GetComponent<CameraZoomInOut>();
            cameraShake = cam->GetComponent<CameraShake>();
        }
}

Player* GameManager::GetPlayer() const {
    return player.get();
}
void GameManager::SetPlayer(Player* p) {
    player = p;
}
CameraZoomInOut* GameManager::GetCameraZoomInOut() const {
    return cameraZoomInOut.get();
}
CameraShake* GameManager::GetCameraShake() const {
    return cameraShake.get();
}

void GameManager::InitGame() {
    initGameCalled = true;
    StartRoutine(OnInitialized_OrvexKit());
    auto* user = UserDataManager::instance();
    eng::AudioListener::SetVolume(user->Sound() == 1 ? 1.0f : 0.0f);
    EffectManager::instance()->LoadeEffects();

    // A requested screen that does not open falls through to the normal start.
    if (!StartScreens::Requested().empty() && StartScreens::OpenRequested()) return;
    // Both values are 0 here, so PrepareFirstLaunch stores 0 and the NextStage call in LoadGame
    // raises it to stage 1 two seconds later.
    if (user->GetModeLastClearStageNo(1) == 0 && user->PlayStage() == 0) {
        eng::Log::Info("GameManager: InitGame: first launch, stage 1 of mode 1");
        StageManager::instance()->PrepareFirstLaunch(user->PlayStage());
        StartRoutine(LoadGame());
        UIManager::instance()->SetPlay();
        return;
    }
    eng::Log::Info("GameManager: InitGame: lobby");
    UIManager::instance()->LoadUI();
    auto* room = BaseRoomManager::instance();
    if (room->Unlock() && user->IsRemainVisitor()) room->Enter(1);
}

eng::Routine GameManager::OnInitialized_OrvexKit() {
    eng::Log::Info("OnInitialized_OrvexKit OnInitialized_OrvexKit AA");
    co_await eng::NextFrame{};
    // Checks once a frame, so InitGame is not held up, and advertisements are set up only after
    // the kit is ready.
    while (!eng::PublisherKit::IsInitialized()) {
        co_await eng::NextFrame{};
    }
    eng::Log::Info("OnInitialized_OrvexKit OnInitialized_OrvexKit BB");
    AdsManager::instance()->InitializeAds();
}

eng::Routine GameManager::LoadGame() {
    co_await eng::WaitSeconds(2.0f);
    StageManager::instance()->NextStage(true);
}

void GameManager::Launcher(float _z) {
    auto* stages = StageManager::instance();
    if (stages->Run().LaunchMissileCount <= 0 || stages->Run().MissileCount <= 0) return;
    Player* p = player.get();
    // A launch is used up only if the player object accepted it; a refused one costs nothing.
    if (p && p->LaunchJoystick(_z)) stages->UseMissile();
}

void GameManager::SwitchDebugMode(int tapsNeeded) {
    // The count must match exactly: with 5 needed, 4 or 6 taps switch debug mode off. Counting
    // restarts either way.
    IsDebugMode = DebugClickCount == tapsNeeded;
    DebugClickCount = 0;
}

void GameManager::Vibrate() {
    if (UserDataManager::instance()->Vibration() == 0) return;
    const float now = static_cast<float>(eng::Time::RealtimeSinceStartup());
    // A skipped pulse leaves the stored time alone, so rapid calls still pulse once the interval
    // has passed.
    if (now - m_prevVibrateTIme > VIBRATE_INTERVAL) {
        m_prevVibrateTIme = now;
        eng::Haptics::MediumPulse();
    }
}
