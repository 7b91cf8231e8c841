/*
 * Runs the play screen from launch to result and decides where each button leads. StageResult
 * clears away the play controls and opens the clear or fail panel; on a clear, the panel's
 * callback starts the clear sequence with its rewards and popups. The next, retry, replay and skip
 * buttons first ask whether the result panel lets buttons respond, then hand over to the stage
 * manager, the base room or the lobby. Both ways out to the lobby end with Init, which resets the
 * panels for the next stage.
 */
#include "game/ui/UIPlay.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/actors/GameAbove.h"
#include "game/actors/Player.h"
#include "game/data/RewardTrack.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"
#include "game/ui/BaseRoomAbove.h"
#include "game/ui/LaunchJoystick.h"
#include "game/ui/UIManager.h"

void UIPlay::Describe(eng::Fields& f) {
    result.Describe(f);
    icons.Describe(f);
    f("m_joystick", m_joystick);
    hint.Describe(f);
    topBar.Describe(f);
    sequence.Describe(f);
    f("joystickFlightAlpha", joystickFlightAlpha);
    f.Handler("PlayExit_OnClick", [this](int) { PlayExit_OnClick(); });
    f.Handler("NextStage_OnClick", [this](int) { NextStage_OnClick(); });
    f.Handler("RetryStage_OnClick", [this](int) { RetryStage_OnClick(); });
    f.Handler("RePlayStage_OnClick", [this](int) { RePlayStage_OnClick(); });
    f.Handler("SkipStage_OnClick", [this](int) { SkipStage_OnClick(); });
    f.Handler("ClearAddGoldReward_OnClick", [this](int) { ClearAddGoldReward_OnClick(); });
}

eng::Joystick* UIPlay::Joystick() const {
    return m_joystick.get();
}
LaunchJoystick* UIPlay::GetLaunchJoystick() const {
    return m_joystick.get();
}

void UIPlay::LateUpdate() {
    // With no game object or no player yet, nothing counts as flying and the stick stays fully
    // visible.
    const Player* player = GameAbove::Get() ? GameAbove::Get()->GetPlayer() : nullptr;
    const bool flying = player && player->MissileMove();
    hint.FollowFlight(flying);
    auto* stick = m_joystick.get();
    auto* group = stick ? stick->GetComponent<eng::CanvasGroup>() : nullptr;
    if (group) group->alpha = flying ? joystickFlightAlpha : 1.0f;
}

void UIPlay::Init() {
    result.Reset();
    sequence.Reset();
    topBar.Reset();
    SetDrawJoystick(false);
}

// Stick and hint switch together; the hint follows even when the scene has no stick.
void UIPlay::SetDrawJoystick(bool enable) {
    if (auto* j = m_joystick.get()) j->Owner()->SetActive(enable);
    OnJoystickInfo(enable);
}

void UIPlay::StageResult(bool _clear, int rating) {
    eng::Log::Info("StageResult _clear : {}, rating : {}", _clear ? "True" : "False", rating);
    topBar.ShowItems(false);
    SetDrawJoystick(false);  // a result that came without a launch leaves no stick or hint under its buttons
    UIManager::instance()->Pools().ReturnAllHP();  // the panels cover the stage; no bar is drawn over them
    // A result can be shown again, as when the rate popup closes, so the earlier panel goes first.
    result.Hide();
    ShowButtonSkipStage(false);
    sequence.HideRewardInfo();
    UIManager::instance()->ShowGold(true);
    if (_clear) {
        // The sequence starts from the panel's callback, which supplies the reward meter's
        // advance.
        result.ShowClear(rating, [this](const RewardMeterAdvance& meter) { sequence.Begin(meter); });
    } else {
        const Stage* stage = StageManager::instance()->CurrentStage();
        // Without a current stage to ask, the cause shown is running out of punches.
        result.ShowFail(stage ? stage->FailCause() : StageFailCause::OutOfPunches);
    }
}

void UIPlay::SetClickClearUI(bool isUnLodk) {
    if (isUnLodk)
        sequence.StartUnLockPopup();
    else
        sequence.StartClearGroupPopup();
}

// The first case that applies wins: a newly opened base room, the end of a daily stage, a visitor
// waiting in the room, the mode's next stage, and last the lobby.
void UIPlay::NextStage_OnClick() {
    if (!IsClickClearUI()) return;
    auto* stages = StageManager::instance();
    BaseRoomAbove* room = BaseRoomAbove::Get();
    if (room && room->IsNewOpen()) {
        // The clear that opened the room offers it once, instead of going on.
        result.Hide();
        sequence.ShowBaseUnlock();
        return;
    }
    result.Hide();
    if (stages->IsDaily()) {
        // A day has one stage: after it the lobby, where the card shows the streak.
        OnPlayExit();
        return;
    }
    if (room && room->Unlock() && room->IsVisitorStage(stages->Run().CurrentStageNo) &&
        UserDataManager::instance()->IsRemainVisitor()) {
        room->Enter(2);
        return;
    }
    // In a mode of 30 stages, stage 29 goes on to the next one and stage 30 returns to the lobby.
    if (stages->Run().CurrentStageNo < TableManager::instance()->GetModeStageCount(stages->Run().CurrentModeNo))
        stages->NextStage(false);
    else
        OnPlayExit();
}

void UIPlay::RetryStage_OnClick() {
    if (!IsClickClearUI()) return;
    auto* stages = StageManager::instance();
    // The panel on show picks the event, so this must come before Hide. A retry from the pause
    // panel, with no result up, logs neither.
    if (result.ClearShown())
        Analytics::LogEvent("StageRetry_Clear", {{"StageNo", stages->StageTag()}});
    else if (result.FailShown())
        Analytics::LogEvent("StageRetry_Fail", {{"StageNo", stages->StageTag()}});
    result.Hide();
    stages->RetryStage();
}

void UIPlay::RePlayStage_OnClick() {
    if (!IsClickClearUI()) return;
    auto* stages = StageManager::instance();
    Analytics::LogEvent("StageRePlay", {{"StageNo", stages->StageTag()}});
    result.Hide();
    stages->RetryStage();
}

void UIPlay::SkipStage_OnClick() {
    if (!IsClickClearUI()) return;
    auto* stages = StageManager::instance();
    Player* player = GameAbove::Get()->GetPlayer();
    // A skip is refused without a stage or player, and while a punch is in flight.
    if (!stages->CurrentStage() || !player || player->MissileMove()) return;
    // The panel is hidden only when the stage manager calls back, whatever the result value.
    stages->SkipStage([this](int) { result.Hide(); });
}

void UIPlay::PlayExit_OnClick() {
    auto* ui = UIManager::instance();
    auto* stages = StageManager::instance();
    ui->PlayStageLoadingOpen();
    // The tag names the stage being left, so it is read before ExitStage.
    Analytics::LogEvent("ExitStage", {{"StageNo", stages->StageTag()}});
    stages->ExitStage();
    ui->SetLobby();
    Init();
    BaseRoomAbove* room = BaseRoomAbove::Get();
    // Leaving leads either to a visitor in the unlocked room or to an interstitial advertisement,
    // not to both.
    if (room && room->Unlock() && UserDataManager::instance()->IsRemainVisitor())
        room->Enter(1);
    else
        AdsManager::instance()->ShowInterAd(AdsType::InterExitStage, [](int) {});
}

// The same way out as PlayExit_OnClick, but without the event, the room visit or the
// advertisement.
void UIPlay::OnPlayExit() {
    auto* ui = UIManager::instance();
    ui->PlayStageLoadingOpen();
    StageManager::instance()->ExitStage();
    ui->SetLobby();
    Init();
}
