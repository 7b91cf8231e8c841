/*
 * Runs the stage flow: choose a stage number, cover the screen, swap the stage content, lift the
 * cover. The entries that play a stage edit the run state first and then start SetStage, which
 * resets the per-stage counters and closes the overlay; the end of that clip calls
 * StageLoadingStart, and StageLoading destroys the old stage and places the new one. These steps
 * are spread over frames, so the later ones read the run state as it is when they run. Calls about
 * the running stage are passed to the current Stage and do nothing, or return an empty result,
 * when there is none.
 */
#include "game/stage/StageManager.h"

#include <fmt/format.h>

#include "engine/content/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/actors/GameAbove.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/stage/PlayViewAbove.h"
#include "game/stage/Stage.h"
#include "game/stage/StageScreensAbove.h"

using eng::Log;

namespace {
int ModeStageCount(int mode) {
    return TableManager::instance()->GetModeStageCount(mode);
}

// The closing frame wait is part of the routine, so a caller that awaits it goes on one frame
// after the unload was asked for.
eng::Routine UnloadUnused() {
    if (auto* res = eng::Resources::Current()) res->UnloadUnusedAssets();
    co_await eng::NextFrame{};
}
}  // namespace

void StageManager::Describe(eng::Fields& f) {
    f("tr_Stage", tr_Stage);
    tuning.Describe(f);
    f("testStage", testStage);
    f("playModeNo", playModeNo);
    f("playStageNo", playStageNo);
}

Stage* StageManager::CurrentStage() const {
    return currentStage.get();
}

std::string StageManager::StageTag() const {
    // The day is one number with the year first: 20270131 / 10000 is 2027, 202701 % 100 is 1,
    // padded to 01, and 20270131 % 100 is 31.
    if (IsDaily())
        return fmt::format("Daily_{:04}-{:02}-{:02}", dailyDay / 10000, dailyDay / 100 % 100, dailyDay % 100);
    return Analytics::StageTag(run.CurrentModeNo, run.CurrentStageNo);
}

std::string StageManager::StagePath() const {
    // StageLoading uses this daily path only in its log lines, because the daily template is
    // already held in dailyStage; for other modes the path is what gets loaded.
    if (IsDaily()) return fmt::format("Daily/{}", dailyDay);
    auto* tables = TableManager::instance();
    return fmt::format("Prefab/Stage/Mode_{0}/Group_{1}/Stage_{2}", run.CurrentModeNo,
                       tables->ModeStageGroupNo(run.CurrentModeNo, run.CurrentStageNo),
                       tables->ModeStageNo(run.CurrentModeNo, run.CurrentStageNo));
}

void StageManager::NextStage(bool isLobby) {
    run.IsRetryGameStart = false;
    // The number is raised before the test: in a mode of 40 stages, 39 becomes 40 and stays, while
    // 40 becomes 41 and wraps to 1. A set playStageNo then overrides either result.
    if (++run.CurrentStageNo > ModeStageCount(run.CurrentModeNo)) run.CurrentStageNo = 1;
    if (playStageNo != 0) run.CurrentStageNo = playStageNo;
    StartRoutine(SetStage());
    Analytics::LogEvent("StageStart", {{"StageNo", StageTag()}});
    if (!isLobby) AdsManager::instance()->ShowInterAd(AdsType::InterClearNext, [](int) {});
}

void StageManager::StartStage(int mode, int stageNo) {
    run.CurrentModeNo = mode;
    // The next-stage step counts on from the stage before, so the start is logged like the play button's.
    run.CurrentStageNo = stageNo - 1;
    // StartStage(2, 5) has stored 4 at this point, and NextStage raises it to 5 before the load
    // and the event.
    NextStage(true);
}

void StageManager::PrepareFirstLaunch(int stageNo) {
    run.IsFirstGameStart = true;
    run.CurrentModeNo = 1;
    run.CurrentStageNo = stageNo;
}

void StageManager::CancelFirstLaunch() {
    run.IsFirstGameStart = false;
}

void StageManager::SelectMode(int mode) {
    run.CurrentModeNo = mode;
}

void StageManager::SetGoldDoubleValue(int value) {
    run.GoldDoubleValue = value;
}

void StageManager::ClearRetryGameStart() {
    run.IsRetryGameStart = false;
}

void StageManager::OnStagePlay() {
    run.StagePlay = true;
}

void StageManager::SetDaily(int day, std::shared_ptr<eng::Template> stage) {
    // Storing the day does not start a daily run by itself. IsDaily also needs the daily mode
    // selected, so the day can stay stored while other modes are played.
    dailyDay = day;
    dailyStage = std::move(stage);
}

void StageManager::PlayDaily(int day, std::shared_ptr<eng::Template> stage) {
    SetDaily(day, std::move(stage));
    // Together with the stored day this makes IsDaily true, so it must come before SetStage and
    // StageTag, which would otherwise treat the run as a table stage.
    run.CurrentModeNo = DAILY_MODE;
    run.CurrentGroupNo = 1;
    run.CurrentStageNo = 1;
    run.IsRetryGameStart = false;
    StartRoutine(SetStage());
    Analytics::LogEvent("DailyStart", {{"StageNo", StageTag()}});
}

void StageManager::SetStageNo(int stageNo) {
    run.CurrentStageNo = stageNo > ModeStageCount(run.CurrentModeNo) || IsDaily() ? 1 : stageNo;
    StartRoutine(SetStage());
}

void StageManager::RetryStage() {
    // The stage number is left as it is, so the same stage loads again. The flag lasts until a
    // result, a step to another stage or ClearRetryGameStart resets it.
    run.IsRetryGameStart = true;
    if (playStageNo != 0) run.CurrentStageNo = playStageNo;
    StartRoutine(SetStage());
    AdsManager::instance()->ShowInterAd(AdsType::InterReplay, [](int) {});
}

void StageManager::DebugNextStage() {
    if (++run.CurrentStageNo > ModeStageCount(run.CurrentModeNo)) run.CurrentStageNo = 1;
    if (playStageNo != 0) run.CurrentStageNo = playStageNo;
    StartRoutine(SetStage());
}

void StageManager::DebugPrevStage() {
    // The test also catches 0, the number held before a stage has been chosen, so stepping back
    // from there lands on the last stage too.
    if (run.CurrentStageNo <= 1)
        run.CurrentStageNo = ModeStageCount(run.CurrentModeNo);
    else
        --run.CurrentStageNo;
    if (playStageNo != 0) run.CurrentStageNo = playStageNo;
    StartRoutine(SetStage());
}

void StageManager::SkipStage(std::function<void(int)> finish) {
    run.IsRetryGameStart = false;
    Analytics::LogEvent("SkipStage", {{"StageNo", StageTag()}});
    AdsManager::instance()->ShowRewardAd(AdsType::RvSkipStage, [this, finish](int result) {
        Log::Info("SkipStage 000000 : {}", result);
        if (result != 1) return;
        // Saved before NextStage raises CurrentStageNo, so the record is for the skipped stage and
        // not for the one after it.
        UserDataManager::instance()->SaveModeInfo(run.CurrentModeNo, run.CurrentStageNo, -1);
        // On the mode's last stage NextStage would wrap to stage 1, so the play screen is left
        // instead, and finish is not called.
        if (run.CurrentStageNo < ModeStageCount(run.CurrentModeNo)) {
            NextStage(false);
            if (finish) finish(1);
        } else if (auto* play = PlayViewAbove::Get()) {
            play->OnPlayExit();
        }
    });
}

eng::Routine StageManager::SetStage() {
    run.GoldDoubleValue = 4;
    run.StagePlay = false;
    run.StageResult = false;
    // Both counters start equal but fall at different moments: UseMissile lowers the first,
    // LaunchMissile the second. With 3 launches, an accepted launch gives 2 and 3 until
    // LaunchMissile makes it 2 and 2.
    run.MissileCount = run.LaunchMissileCount = tuning.missileCount;
    co_await eng::NextFrame{};
    if (auto* play = PlayViewAbove::Get()) play->SetDrawJoystick(false);
    // At first launch there is no closing clip to call StageLoadingStart, so it is called
    // directly. The flag is cleared first, so later loads go through the overlay.
    if (run.IsFirstGameStart) {
        run.IsFirstGameStart = false;
        co_await eng::WaitSeconds(0.05f);
        StageLoadingStart();
        co_return;
    }
    // The overlay's closing clip ends by calling StageLoadingStart.
    if (auto* screens = StageScreensAbove::Get()) screens->CloseStageLoading();
}

void StageManager::StageLoadingStart() {
    Log::Info("StageManager: stage {}", run.CurrentStageNo);
    StartRoutine(StageLoading());
}

void StageManager::DestroyCurrentStage() {
    // The pooled pieces go back while the stage still exists. The stage is then destroyed at once,
    // so that it is gone before the callers go on to unload unused assets.
    if (auto* screens = StageScreensAbove::Get()) screens->ReturnStagePieces();
    if (auto* stage = currentStage.get()) Owner()->GetScene()->DestroyImmediate(stage->Owner());
    currentStage = nullptr;
}

eng::Routine StageManager::StageLoading() {
    co_await eng::WaitSeconds(0.05f);
    auto* ui = StageScreensAbove::Get();
    ui->SetPlay();
    DestroyCurrentStage();
    co_await UnloadUnused();
    co_await eng::WaitSeconds(0.1f);
    co_await eng::WaitSeconds(0.1f);
    // The override has to precede the group lookup and StagePath, which both read the mode. A
    // daily run is exempt, since another mode number would make IsDaily false.
    if (playModeNo != 0 && !IsDaily()) run.CurrentModeNo = playModeNo;

    const bool daily = IsDaily();
    if (!daily) run.CurrentGroupNo = TableManager::instance()->ModeStageGroupNo(run.CurrentModeNo, run.CurrentStageNo);
    const std::string path = StagePath();
    Log::Info("SetStage _path : {}", path);
    auto* res = eng::Resources::Current();
    auto stageTemplate = daily ? dailyStage : res ? res->Load<eng::Template>(path, true) : nullptr;
    // The old stage is already gone here, so after a failure currentStage stays empty until a
    // later load succeeds.
    if (!stageTemplate) {
        Log::Error("_loadStage null !!!  _path : {}", path);
        StageLoadFailed();
        co_return;
    }
    // The test stage replaces the regular one only after that one has loaded, so a missing table
    // stage still ends in StageLoadFailed, even in debug mode.
    const eng::Template& chosen =
        GameAbove::Get()->DebugMode() && testStage && !daily ? *testStage.get() : *stageTemplate;
    // Each stage draws its particles afresh, whatever played before it in this process.
    eng::ParticleSystem::RestartStreams();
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

    // The overlay lifts only after Init has been called, which keeps the swap out of the player's
    // sight.
    ui->PlayStageLoadingOpen();
    if (auto* play = PlayViewAbove::Get()) {
        play->SetMissiles(run.MissileCount);
        play->ShowButtonSkipStage(true);
    }
}

void StageManager::StageLoadFailed() {
    if (auto* ui = StageScreensAbove::Get()) ui->StageLoadFailed();
    // Retry and skip stay at hand, so a broken stage never leaves the player stuck.
    if (auto* play = PlayViewAbove::Get()) {
        play->SetMissiles(run.MissileCount);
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
    run.StageResult = true;
    run.IsRetryGameStart = false;
    if (auto* play = PlayViewAbove::Get()) play->SetDrawJoystick(false);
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
    // Awaiting the stage's routine makes the caller wait until it has finished; without a stage
    // this ends at once.
    if (auto* stage = CurrentStage()) co_await stage->StageFail(isDie, cause);
}

void StageManager::UseMissile() {
    --run.MissileCount;
    if (auto* play = PlayViewAbove::Get()) play->SetMissiles(run.MissileCount);
}

void StageManager::LaunchMissile() {
    --run.LaunchMissileCount;
}
