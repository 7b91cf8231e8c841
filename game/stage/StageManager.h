#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "game/actors/StageAbove.h"
#include "game/base/SceneSingleton.h"
#include "game/stage/StageTuning.h"

class Stage;

/// Decides which stage is played, swaps stage content in and out behind the
/// loading overlay, counts launches, and carries the stage tuning values.
class StageManager : public SceneSingleton<StageManager>, public StageAbove {
    RH_COMPONENT(StageManager)
public:
    void Describe(eng::Fields& f) override;

    // What a caller wants of the stage flow. The run state below changes only
    // through these, so a caller says "start stage 5 of mode 2" instead of
    // setting numbers and calling the next-stage step.

    /// Starts stage `stageNo` of `mode` as a play button does: "StageStart" is
    /// logged, no interstitial; past the mode's last stage it starts stage 1.
    void StartStage(int mode, int stageNo);
    /// The very first launch: stage `stageNo` + 1 of mode 1 starts at the next
    /// `NextStage`, behind the overlay start-up left up (no closing clip).
    void PrepareFirstLaunch(int stageNo);
    /// Calls off the first launch's stage for a run that picks its own first
    /// stage: the next load closes the overlay as any other does.
    void CancelFirstLaunch();
    /// The mode whose stage list the player opened; `SetStageNo` plays in it.
    void SelectMode(int mode);
    /// Plays `stageNo` of the current mode (the stage list): no event, no advertisement.
    void SetStageNo(int stageNo);
    /// Plays the stage after the current one; `isLobby` false asks for an interstitial.
    void NextStage(bool isLobby);
    void RetryStage();
    void SkipStage(std::function<void(int)> finish);
    /// Removes the stage content (leaving for the lobby or the base room).
    void ExitStage();
    void DebugNextStage();
    void DebugPrevStage();
    void StageLoadingStart();
    /// The opening camera move has ended: play is on.
    void OnStagePlay();
    void OnStageResult();
    /// The result screen's multiplier of the extra clear gold.
    void SetGoldDoubleValue(int value);
    /// The drill bar has shown its replay hint; it shows once a replay.
    void ClearRetryGameStart();
    void UseMissile();
    void LaunchMissile();

    /// The mode number of a daily run; its tuning values are the third entry of each per-mode list.
    static constexpr int DAILY_MODE = 3;
    /// Plays a generated stage instead of one of the table's (the daily stage of a day,
    /// 20270131-style): "DailyStart" is logged. Retry plays it again; any other mode chosen ends it.
    void PlayDaily(int day, std::shared_ptr<eng::Template> stage);
    /// Makes the next load of the daily mode (SetStageNo with the daily mode selected) that stage.
    void SetDaily(int day, std::shared_ptr<eng::Template> stage);
    bool IsDaily() const { return dailyDay != 0 && run.CurrentModeNo == DAILY_MODE; }
    int DailyDay() const { return IsDaily() ? dailyDay : 0; }

    /// "{mode}_{stage}" of the current stage ("Daily_2027-01-31" on a daily run).
    std::string StageTag() const;
    std::string StagePath() const;

    float ScareMinDistance() const override { return tuning.scareMinDistance; }
    bool HasStageResult() const override { return run.StageResult; }
    eng::SceneObject* StageRoot() const override;
    std::vector<eng::Ref<Enemy>> StageEnemies() const override;
    void CheckClear() override;
    void CheckMissile() override;
    eng::Routine StageFail(bool isDie, StageFailCause cause) override;
    /// The content's tuning of the flow: launches, waits, gold, unlock stages, zoom and meter.
    const StageTuning& Tuning() const { return tuning; }
    Stage* CurrentStage() const;

    /// The run state: readable by all, changed only by the operations above.
    struct RunState {
        bool IsFirstGameStart = false;  ///< the next load skips the overlay's closing clip
        bool IsRetryGameStart = false;  ///< the stage is being replayed (until the drill bar reads it)
        int CurrentModeNo = 1;
        int CurrentGroupNo = 1;  ///< from the table at load
        int CurrentStageNo = 0;
        int GoldDoubleValue = 4;     ///< 4 at every set-up, then the result screen's
        bool StagePlay = false;      ///< false until the opening camera move ends
        bool StageResult = false;    ///< the stage has reported clear or fail
        int MissileCount = 0;        ///< launches left
        int LaunchMissileCount = 0;  ///< launches not yet settled
    };
    const RunState& Run() const { return run; }

private:
    eng::Routine SetStage();
    /// A stage that could not be placed: the player is told and can retry or skip.
    void StageLoadFailed();
    eng::Routine StageLoading();
    eng::Routine OnExitStage();
    void DestroyCurrentStage();

    eng::Ref<eng::Transform> tr_Stage;  ///< where stages are placed (the scene's root when unset)
    StageTuning tuning;
    /// In debug mode, the stage placed instead of the table's (not for a daily run)
    eng::Asset<eng::Template> testStage;
    int playModeNo = 0;   ///< content: every load uses this mode (0: off)
    int playStageNo = 0;  ///< content: every next, retry and debug step uses this stage (0: off)

    eng::Ref<Stage> currentStage;
    RunState run;
    int dailyDay = 0;
    std::shared_ptr<eng::Template> dailyStage;
};
