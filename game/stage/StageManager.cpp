#include "game/stage/StageManager.h"

#include <fmt/format.h>

#include "engine/content/Resources.h"
#include "engine/scene/Scene.h"
#include "game/actors/GameHost.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/stage/PlayView.h"
#include "game/stage/Stage.h"
#include "game/stage/StageScreens.h"

using eng::Log;

void StageManager::Describe(eng::Fields& f) {
    f("tr_Stage", tr_Stage);
    f("missileCount", missileCount);
    f("scareMinDistance", scareMinDistance);
    f("testStage", testStage);
    f("checkClearWaitTime", checkClearWaitTime);
    f("getGoldAmount", getGoldAmount);
    f("modeUnLockClearStageNo", modeUnLockClearStageNo);
    f("modeFreeUnLockClearStageNo", modeFreeUnLockClearStageNo);
    f("stageNoZoomInOut", stageNoZoomInOut);
    f("showStepClearRewardPopup", showStepClearRewardPopup);
    f("playModeNo", playModeNo);
    f("playStageNo", playStageNo);
}

Stage* StageManager::CurrentStage() const {
    return currentStage.get();
}

int StageManager::ModeStageCount() const {
    return TableManager::instance()->GetModeStageCount(CurrentModeNo);
}

float StageManager::CheckClearWaitTime(int mode) const {
    const size_t i = static_cast<size_t>(mode - 1);
    if (mode < 1 || i >= checkClearWaitTime.size()) {
        Log::Error("StageManager: checkClearWaitTime has no entry for mode {}", mode);
        return checkClearWaitTime.empty() ? 0.0f : checkClearWaitTime.back();
    }
    return checkClearWaitTime[i];
}

std::string StageManager::StageTag() const {
    if (IsDaily())
        return fmt::format("Daily_{:04}-{:02}-{:02}", dailyDay / 10000, dailyDay / 100 % 100, dailyDay % 100);
    return Analytics::StageTag(CurrentModeNo, CurrentStageNo);
}

std::string StageManager::StagePath() const {
    if (IsDaily()) return fmt::format("Daily/{}", dailyDay);
    auto* tables = TableManager::instance();
    return fmt::format("Prefab/Stage/Mode_{0}/Group_{1}/Stage_{2}", CurrentModeNo,
                       tables->ModeStageGroupNo(CurrentModeNo, CurrentStageNo),
                       tables->ModeStageNo(CurrentModeNo, CurrentStageNo));
}

void StageManager::ApplyPlayStageNo() {
    if (playStageNo != 0) CurrentStageNo = playStageNo;
}

void StageManager::NextStage(bool isLobby) {
    IsRetryGameStart = false;
    if (++CurrentStageNo > ModeStageCount()) CurrentStageNo = 1;
    ApplyPlayStageNo();
    StartRoutine(SetStage());
    Analytics::LogEvent("StageStart", {{"StageNo", StageTag()}});
    if (!isLobby) AdsManager::instance()->ShowInterAd(AdsType::InterClearNext, [](int) {});
}

void StageManager::SetDaily(int day, std::shared_ptr<eng::Template> stage) {
    dailyDay = day;
    dailyStage = std::move(stage);
}

void StageManager::PlayDaily(int day, std::shared_ptr<eng::Template> stage) {
    SetDaily(day, std::move(stage));
    CurrentModeNo = DAILY_MODE;
    CurrentGroupNo = 1;
    CurrentStageNo = 1;
    IsRetryGameStart = false;
    StartRoutine(SetStage());
    Analytics::LogEvent("DailyStart", {{"StageNo", StageTag()}});
}

void StageManager::SetStageNo(int stageNo) {
    CurrentStageNo = stageNo > ModeStageCount() ? 1 : stageNo;
    if (IsDaily()) CurrentStageNo = 1;
    StartRoutine(SetStage());
}

void StageManager::RetryStage() {
    IsRetryGameStart = true;
    ApplyPlayStageNo();
    StartRoutine(SetStage());
    AdsManager::instance()->ShowInterAd(AdsType::InterReplay, [](int) {});
}

void StageManager::DebugNextStage() {
    if (++CurrentStageNo > ModeStageCount()) CurrentStageNo = 1;
    ApplyPlayStageNo();
    StartRoutine(SetStage());
}

void StageManager::DebugPrevStage() {
    if (CurrentStageNo <= 1)
        CurrentStageNo = ModeStageCount();
    else
        --CurrentStageNo;
    ApplyPlayStageNo();
    StartRoutine(SetStage());
}

void StageManager::SkipStage(std::function<void(int)> finish) {
    IsRetryGameStart = false;
    Analytics::LogEvent("SkipStage", {{"StageNo", StageTag()}});
    AdsManager::instance()->ShowRewardAd(AdsType::RvSkipStage, [this, finish](int result) {
        Log::Info("SkipStage 000000 : {}", result);
        if (result != 1) return;
        UserDataManager::instance()->SaveModeInfo(CurrentModeNo, CurrentStageNo, -1);
        if (CurrentStageNo < ModeStageCount()) {
            NextStage(false);
            if (finish) finish(1);
        } else if (auto* play = PlayView::Get()) {
            play->OnPlayExit();
        }
    });
}

eng::Routine StageManager::SetStage() {
    GoldDoubleValue = 4;
    StagePlay = false;
    StageResult = false;
    MissileCount = LaunchMissileCount = missileCount;
    co_await eng::NextFrame{};
    if (auto* play = PlayView::Get()) play->SetDrawJoystick(false);
    if (IsFirstGameStart) {
        IsFirstGameStart = false;
        co_await eng::WaitSeconds(0.05f);
        StageLoadingStart();
        co_return;
    }
    // The overlay's closing clip ends by calling StageLoadingStart.
    StageScreens::Get()->CloseStageLoading();
}

void StageManager::StageLoadingStart() {
    Log::Info("StageManager: stage {}", CurrentStageNo);
    StartRoutine(StageLoading());
}

void StageManager::DestroyCurrentStage() {
    if (auto* screens = StageScreens::Get()) screens->ReturnStagePieces();
    if (auto* stage = currentStage.get()) Owner()->GetScene()->DestroyImmediate(stage->Owner());
    currentStage = nullptr;
}

eng::Routine StageManager::UnloadUnused() {
    if (auto* res = eng::Resources::Current()) res->UnloadUnusedAssets();
    co_await eng::NextFrame{};
}

eng::Routine StageManager::StageLoading() {
    co_await eng::WaitSeconds(0.05f);
    auto* ui = StageScreens::Get();
    ui->SetPlay();
    DestroyCurrentStage();
    co_await UnloadUnused();
    co_await eng::WaitSeconds(0.1f);
    co_await eng::WaitSeconds(0.1f);
    if (playModeNo != 0 && !IsDaily()) CurrentModeNo = playModeNo;

    const bool daily = IsDaily();
    if (!daily) CurrentGroupNo = TableManager::instance()->ModeStageGroupNo(CurrentModeNo, CurrentStageNo);
    const std::string path = StagePath();
    Log::Info("SetStage _path : {}", path);
    auto* res = eng::Resources::Current();
    auto stageTemplate = daily ? dailyStage : res ? res->Load<eng::Template>(path, true) : nullptr;
    if (!stageTemplate) {
        Log::Error("_loadStage null !!!  _path : {}", path);
        StageLoadFailed();
        co_return;
    }
    const eng::Template& chosen =
        GameHost::Get()->DebugMode() && testStage && !daily ? *testStage.get() : *stageTemplate;
    eng::SceneObject* placed = eng::Instantiate(chosen, tr_Stage ? tr_Stage->Owner() : nullptr);
    if (!placed) {
        Log::Error("StageManager: {} could not be placed", path);
        StageLoadFailed();
        co_return;
    }
    placed->GetTransform()->SetPosition({0, 0, 0});
    currentStage = placed->GetComponent<Stage>();
    if (auto* stage = currentStage.get())
        stage->Init();
    else
        Log::Error("StageManager: {} has no Stage component on its root", path);

    ui->PlayStageLoadingOpen();
    if (auto* play = PlayView::Get()) {
        play->SetMissiles(MissileCount);
        play->ShowButtonSkipStage(true);
    }
}

void StageManager::StageLoadFailed() {
    if (auto* ui = StageScreens::Get()) ui->StageLoadFailed();
    // Retry and skip stay at hand, so a broken stage never leaves the player stuck.
    if (auto* play = PlayView::Get()) {
        play->SetMissiles(MissileCount);
        play->ShowButtonSkipStage(true);
    }
}

void StageManager::ExitStage() {
    StartRoutine(OnExitStage());
}

eng::Routine StageManager::OnExitStage() {
    co_await eng::WaitSeconds(0.05f);
    DestroyCurrentStage();
    co_await UnloadUnused();
    co_await eng::WaitSeconds(0.1f);
}

void StageManager::OnStageResult() {
    StageResult = true;
    IsRetryGameStart = false;
    if (auto* play = PlayView::Get()) play->SetDrawJoystick(false);
}

eng::SceneObject* StageManager::StageRoot() const {
    auto* stage = CurrentStage();
    return stage ? stage->Owner() : nullptr;
}

std::vector<eng::Ref<Enemy>> StageManager::StageEnemies() const {
    auto* stage = CurrentStage();
    return stage ? stage->Enemies() : std::vector<eng::Ref<Enemy>>{};
}

void StageManager::CheckClear() {
    if (auto* stage = CurrentStage()) stage->CheckClear();
}

void StageManager::CheckMissile() {
    if (auto* stage = CurrentStage()) stage->CheckMissile();
}

eng::Routine StageManager::StageFail(bool isDie, StageFailCause cause) {
    if (auto* stage = CurrentStage()) co_await stage->StageFail(isDie, cause);
}

void StageManager::UseMissile() {
    --MissileCount;
    if (auto* play = PlayView::Get()) play->SetMissiles(MissileCount);
}

void StageManager::LaunchMissile() {
    --LaunchMissileCount;
}
