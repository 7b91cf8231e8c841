#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "game/actors/StageHost.h"
#include "game/base/SceneSingleton.h"

class Stage;

/// Decides which stage is played, swaps stage content in and out behind the
/// loading overlay, counts launches, and carries the stage tuning values.
class StageManager : public SceneSingleton<StageManager>, public StageHost {
    RH_COMPONENT(StageManager)
public:
    void Describe(eng::Fields& f) override;

    void SetStageNo(int stageNo);
    void NextStage(bool isLobby);
    void RetryStage();
    void SkipStage(std::function<void(int)> finish);
    void ExitStage();
    void DebugNextStage();
    void DebugPrevStage();
    void StageLoadingStart();
    void OnStageResult();
    void UseMissile();
    void LaunchMissile();

    /// The mode number of a daily run; its tuning values are the third entry of each per-mode list.
    static constexpr int DAILY_MODE = 3;
    /// Plays a generated stage instead of one of the table's (the daily stage of a day,
    /// 20270131-style). Retry plays it again; any other mode chosen ends it.
    void PlayDaily(int day, std::shared_ptr<eng::Template> stage);
    /// Makes the next load of the daily mode (SetStageNo with CurrentModeNo at DAILY_MODE) that stage.
    void SetDaily(int day, std::shared_ptr<eng::Template> stage);
    bool IsDaily() const { return dailyDay != 0 && CurrentModeNo == DAILY_MODE; }
    int DailyDay() const { return IsDaily() ? dailyDay : 0; }

    /// "{mode}_{stage}" of the current stage ("Daily_2027-01-31" on a daily run).
    std::string StageTag() const;
    std::string StagePath() const;

    float ScareMinDistance() const override { return scareMinDistance; }
    bool HasStageResult() const override { return StageResult; }
    eng::SceneObject* StageRoot() const override;
    std::vector<eng::Ref<Enemy>> StageEnemies() const override;
    void CheckClear() override;
    void CheckMissile() override;
    eng::Routine StageFail(bool isDie, StageFailCause cause) override;
    float CheckClearWaitTime(int mode) const;
    const std::vector<float>& CheckClearWaitTimes() const { return checkClearWaitTime; }
    const std::vector<int>& GetGoldAmount() const { return getGoldAmount; }
    const std::vector<int>& ModeUnLockClearStageNo() const { return modeUnLockClearStageNo; }
    const std::vector<int>& ModeFreeUnLockClearStageNo() const { return modeFreeUnLockClearStageNo; }
    int StageNoZoomInOut() const { return stageNoZoomInOut; }
    int ShowStepClearRewardPopup() const { return showStepClearRewardPopup; }
    int LaunchCount() const { return missileCount; }
    Stage* CurrentStage() const;

    // Run state, read and written by the other managers.
    bool IsFirstGameStart = false;
    bool IsRetryGameStart = false;
    int CurrentModeNo = 1;
    int CurrentGroupNo = 1;
    int CurrentStageNo = 0;
    int GoldDoubleValue = 4;
    bool StagePlay = false;
    bool StageResult = false;
    int MissileCount = 0;        ///< launches left
    int LaunchMissileCount = 0;  ///< launches not yet settled

private:
    eng::Routine SetStage();
    /// A stage that could not be placed: the player is told and can retry or skip.
    void StageLoadFailed();
    eng::Routine StageLoading();
    eng::Routine OnExitStage();
    eng::Routine UnloadUnused();
    int ModeStageCount() const;
    void ApplyPlayStageNo();
    void DestroyCurrentStage();

    eng::Ref<eng::Transform> tr_Stage;
    int missileCount = 3;
    float scareMinDistance = 3;
    eng::Asset<eng::Template> testStage;
    std::vector<float> checkClearWaitTime;
    std::vector<int> getGoldAmount;
    std::vector<int> modeUnLockClearStageNo;
    std::vector<int> modeFreeUnLockClearStageNo;
    int stageNoZoomInOut = 0;
    int showStepClearRewardPopup = 0;
    int playModeNo = 0;   ///< content: every load uses this mode (0: off)
    int playStageNo = 0;  ///< content: every next, retry and debug step uses this stage (0: off)

    eng::Ref<Stage> currentStage;
    int dailyDay = 0;
    std::shared_ptr<eng::Template> dailyStage;
};
