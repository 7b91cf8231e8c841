#include "game/ui/UIPlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/GameAbove.h"
#include "game/actors/Player.h"
#include "game/base/GameRandom.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/sounds/SoundManager.h"
#include "game/stage/Stage.h"
#include "game/stage/StageManager.h"
#include "game/ui/BaseRoomAbove.h"
#include "game/ui/LaunchJoystick.h"
#include "game/ui/UIClearRewardInfo.h"
#include "game/ui/UIGroupClearPopup.h"
#include "game/ui/UIItem.h"
#include "game/ui/UIItemPopup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIModeFreeUnLockPopup.h"
#include "game/ui/UIModeUnLockPopup.h"
#include "game/ui/UIRatePopup.h"
#include "game/ui/UIShow.h"
#include "game/ui/UITextManager.h"

void UIPlay::Describe(eng::Fields& f) {
    f("m_gameResultClear", m_gameResultClear);
    f("m_nextLabel", m_nextLabel);
    f("nextLabels", nextLabels);
    f("m_gameResultFail", m_gameResultFail);
    f("m_gameResultStar", m_gameResultStar);
    f("m_imgMissiles", m_imgMissiles);
    f("m_joystick", m_joystick);
    f("m_fingerTutorial", m_fingerTutorial);
    f("m_joystickText", m_joystickText);
    f("m_Item", m_Item);
    f("uiButtonSkipStage", uiButtonSkipStage);
    f("uiButtonRePlayStage", uiButtonRePlayStage);
    f("uiButtonSkipStageResult", uiButtonSkipStageResult);
    f("uiButtonClearAddGold", uiButtonClearAddGold);
    f("uiRatePopup", uiRatePopup);
    f("m_uiClearRewardInfo", m_uiClearRewardInfo);
    f("uiGroupClearPopup", uiGroupClearPopup);
    f("uiModeUnLockPopup", uiModeUnLockPopup);
    f("uiModeFreeUnLockPopup", uiModeFreeUnLockPopup);
    f("uiBaseUnlockPopup", uiBaseUnlockPopup);
    f("uiItem", uiItem);
    f("uiItemPopup", uiItemPopup);
    f("addGoldBurstRange", addGoldBurstRange);
    f("m_failMessage", m_failMessage);
    f("failMessages", failMessages);
    f("failPanelDelay", failPanelDelay);
    f("joystickTextLastStage", joystickTextLastStage);
    f("joystickFlightAlpha", joystickFlightAlpha);
    f("m_clearAddGoldOffer", m_clearAddGoldOffer);
    f("m_clearAddGoldMultiplier", m_clearAddGoldMultiplier);
    f("m_topBar", m_topBar);
    f("m_failCard", m_failCard);
    f("m_failBelowCard", m_failBelowCard);
    f("failCardShrink", failCardShrink);
    f.Handler("PlayExit_OnClick", [this](int) { PlayExit_OnClick(); });
    f.Handler("NextStage_OnClick", [this](int) { NextStage_OnClick(); });
    f.Handler("RetryStage_OnClick", [this](int) { RetryStage_OnClick(); });
    f.Handler("RePlayStage_OnClick", [this](int) { RePlayStage_OnClick(); });
    f.Handler("SkipStage_OnClick", [this](int) { SkipStage_OnClick(); });
    f.Handler("ClearAddGoldReward_OnClick", [this](int) { ClearAddGoldReward_OnClick(); });
}

void UIPlay::Show(const eng::Ref<eng::SceneObject>& o, bool show) {
    if (auto* obj = o.get()) obj->SetActive(show);
}

void UIPlay::Show(const eng::Component* c, bool show) {
    if (c) c->Owner()->SetActive(show);
}

UIRatePopup* UIPlay::UiRatePopup() const {
    return uiRatePopup.get();
}
UIClearRewardInfo* UIPlay::UiClearRewardInfo() const {
    return m_uiClearRewardInfo.get();
}

bool UIPlay::PanelShown(const eng::Ref<eng::SceneObject>& o) const {
    auto* obj = o.get();
    return obj && obj->ActiveSelf();
}

eng::Joystick* UIPlay::Joystick() const {
    return m_joystick.get();
}
LaunchJoystick* UIPlay::GetLaunchJoystick() const {
    return m_joystick.get();
}

void UIPlay::LateUpdate() {
    const Player* player = GameAbove::Get() ? GameAbove::Get()->GetPlayer() : nullptr;
    const bool flying = player && player->MissileMove();
    // The hand shows how to launch; while a fist flies it would only point at the flight.
    if (fingerWanted) Show(m_fingerTutorial, !flying);
    auto* stick = m_joystick.get();
    auto* group = stick ? stick->GetComponent<eng::CanvasGroup>() : nullptr;
    if (group) group->alpha = flying ? joystickFlightAlpha : 1.0f;
}

void UIPlay::Init() {
    StopRoutine(ratingRoutine);
    StopRoutine(flowRoutine);
    isClearGetGold = false;
    isClearAddGoldGet = false;
    isClickClearUI = true;
    HideResultPanels();
    for (auto* o : {&uiButtonSkipStage, &uiButtonRePlayStage, &uiButtonSkipStageResult, &uiButtonClearAddGold,
                    &uiBaseUnlockPopup})
        Show(*o, false);
    for (const eng::Component* c : std::initializer_list<const eng::Component*>{
             uiRatePopup.get(), m_uiClearRewardInfo.get(), uiGroupClearPopup.get(), uiModeUnLockPopup.get(),
             uiModeFreeUnLockPopup.get(), uiItemPopup.get()})
        Show(c, false);
    skipShown = false;
    SetDrawJoystick(false);
    Show(m_Item, true);
    Show(uiItem.get(), true);
    if (auto* item = uiItem.get()) item->SetInfo();
}

void UIPlay::HideResultPanels() {
    Show(m_gameResultClear, false);
    Show(m_gameResultFail, false);
}

void UIPlay::SetDrawJoystick(bool enable) {
    joystickShown = enable;
    if (auto* j = m_joystick.get()) j->Owner()->SetActive(enable);
    OnJoystickInfo(enable);
}

void UIPlay::OnJoystickInfo(bool enable) {
    auto* stages = StageManager::instance();
    fingerWanted = enable && stages->Run().CurrentStageNo == 1 && !stages->IsDaily();
    Show(m_fingerTutorial, fingerWanted);
    // The line teaches the first stages; once the player has launched it only covers the action.
    const bool early = stages->Run().CurrentModeNo == 1 && stages->Run().CurrentStageNo <= joystickTextLastStage;
    const bool unlaunched = stages->Run().MissileCount >= stages->LaunchCount();
    Show(m_joystickText, enable && early && unlaunched);
}

void UIPlay::SetMissiles(int count) {
    missilesShown = count;
    RefreshMissileIcons();
    for (size_t i = 0; i < m_imgMissiles.size(); ++i) Show(m_imgMissiles[i], static_cast<int>(i) < count);
}

// The launch icons show the punch the player will throw, not one fixed glove.
void UIPlay::RefreshMissileIcons() {
    const int punchId = UserDataManager::instance()->EquipPunchId();
    if (punchId == missileIconPunch) return;
    const TablePunchInfo* punch = TableManager::instance()->GetPunchInfo(punchId);
    if (!punch) return;
    const std::string path = fmt::format("Image/Punch/{}", punch->image);
    bool all = true;
    for (auto& icon : m_imgMissiles)
        if (auto* o = icon.get()) all = UIShow::Sprite(o->GetComponent<eng::Image>(), path) && all;
    if (!all) eng::Log::Warning("UIPlay: launch icon picture {} did not load", path);
    missileIconPunch = punchId;
}

void UIPlay::ShowButtonSkipStage(bool show) {
    skipShown = show;
    // A daily stage is not skipped: the day counts only when it is cleared.
    Show(uiButtonSkipStage, show && !StageManager::instance()->IsDaily());
    Show(uiButtonRePlayStage, show);
}

void UIPlay::StageResult(bool _clear, int rating) {
    eng::Log::Info("StageResult _clear : {}, rating : {}", _clear ? "True" : "False", rating);
    ++results;
    lastClear = _clear;
    lastRating = rating;
    Show(m_Item, false);
    SetDrawJoystick(false);  // a result that came without a launch leaves no stick or hint under its buttons
    UIManager::instance()->Pools().ReturnAllHP();  // the panels cover the stage; no bar is drawn over them
    HideResultPanels();
    ShowButtonSkipStage(false);
    Show(m_uiClearRewardInfo.get(), false);
    UIManager::instance()->ShowGold(true);
    if (_clear) {
        isClickClearUI = false;
        SoundManager::instance()->Play(SoundType::Win);
        Show(m_gameResultClear, true);
        // After a daily stage the next step is the lobby, and the button says so.
        const size_t label = StageManager::instance()->IsDaily() ? 1 : 0;
        if (auto* next = m_nextLabel.get(); next && label < nextLabels.size()) next->SetText(nextLabels[label]);
        SetClearAddGoldOffer(true);
        StopRoutine(ratingRoutine);
        ratingRoutine = StartRoutine(ShowResultRating(rating));
    } else {
        isClickClearUI = true;
        SoundManager::instance()->Play(SoundType::Fail);
        const Stage* stage = StageManager::instance()->CurrentStage();
        const StageFailCause cause = stage ? stage->FailCause() : StageFailCause::OutOfPunches;
        const auto index = static_cast<size_t>(cause);
        if (auto* message = m_failMessage.get(); message && index < failMessages.size())
            message->SetText(failMessages[index]);
        // Running out of punches is seen as it happens; a death needs a moment on screen first.
        StopRoutine(ratingRoutine);
        ratingRoutine = StartRoutine(ShowFail(cause == StageFailCause::OutOfPunches ? 0.0f : failPanelDelay));
    }
}

eng::Routine UIPlay::ShowFail(float delay) {
    if (delay > 0) co_await eng::WaitSeconds(delay);
    Show(m_gameResultFail, true);
    auto* kit = eng::PublisherKit::Current();
    const bool skip = kit && kit->IsNetworkReachable() && !StageManager::instance()->IsDaily();
    Show(uiButtonSkipStageResult, skip);
    FitFailCard(skip);
}

// Without its skip button the fail card closes up over the empty place: the
// card loses the button's row at the bottom, its contents and what sits under
// it follow, and the whole stays centred where it was.
void UIPlay::FitFailCard(bool withSkip) {
    auto* card = m_failCard.get();
    if (!card) return;
    if (!failCardLaidOut) {
        failCardLaidOut = true;
        failCardHeight = card->sizeDelta.y;
        failCardShift = 0;
    }
    const float shift = withSkip ? 0 : failCardShrink * 0.5f;
    const float by = shift - failCardShift;
    if (by == 0) return;
    failCardShift = shift;
    card->sizeDelta.y = failCardHeight - 2 * shift;
    for (auto* child : card->Owner()->Children())
        if (auto* rt = child->GetComponent<eng::RectTransform>()) rt->anchoredPosition.y -= by;
    for (auto& below : m_failBelowCard)
        if (auto* rt = below.get()) rt->anchoredPosition.y += by;
}

void UIPlay::SetClearAddGoldOffer(bool open) {
    Show(m_clearAddGoldOffer, open);
    if (auto* needle = m_clearAddGoldMultiplier.get()) {
        if (open)
            needle->Play();
        else
            needle->Stop();
    }
}

eng::Routine UIPlay::ShowResultRating(int rating) {
    auto* text = UIManager::instance()->UiTextManager();
    auto* user = UserDataManager::instance();
    if (text) text->InitClearGoldValue(0);
    for (auto& s : m_gameResultStar) Show(s, false);
    // The stored clear moved the meter with its stars; a result shown without one moves it now.
    const std::optional<RewardMeterAdvance> stored = user->TakeClearMeter();
    const RewardMeterAdvance meter = stored ? *stored : user->AdvanceRewardMeter();
    co_await eng::WaitSeconds(0.5f);

    StopRoutine(flowRoutine);
    if (meter.rewardIndex != 0) {
        flowRoutine = StartRoutine(ShowClearRewardInfo(meter));
    } else {
        Show(m_uiClearRewardInfo.get(), false);
        flowRoutine = StartRoutine(ShowUnLockPopup());
    }

    const auto& amounts = StageManager::instance()->GetGoldAmount();
    if (rating >= 0 && rating < static_cast<int>(amounts.size())) {
        clearGetGoldValue = amounts[static_cast<size_t>(rating)];
    } else {
        eng::Log::Error("StageResult: no clear gold for rating {}", rating);
        clearGetGoldValue = 0;
    }
    if (text) {
        text->SetClearGoldValue(clearGetGoldValue);
        text->RefreshGoldRolling(clearGetGoldValue, user->ClaimClearGold(clearGetGoldValue));
    }

    const int stars = rating >= 0 && rating <= 2 ? rating + 1 : 0;
    for (int i = 0; i < stars && i < static_cast<int>(m_gameResultStar.size()); ++i) {
        Show(m_gameResultStar[static_cast<size_t>(i)], true);
        if (rating == 0) break;
        co_await eng::WaitSeconds(0.25f);
    }
    co_await eng::WaitSeconds(7.0f);
    isClickClearUI = true;
}

eng::Routine UIPlay::ShowClearRewardInfo(RewardMeterAdvance meter) {
    co_await eng::WaitSeconds(1.0f);
    if (auto* panel = m_uiClearRewardInfo.get()) {
        panel->Owner()->SetActive(true);
        panel->SetInfo(meter);  // goes on through StartUnLockPopup
        co_return;
    }
    // Without the panel the clear goes on as when it closes with nothing reached.
    flowRoutine = StartRoutine(ShowUnLockPopup());
}

float UIPlay::TopBarShare() const {
    const int h = eng::Screen::height();
    if (h <= 0) return 0;
    // The canvas's world space is screen pixels from the bottom-left. A hidden
    // piece is not laid out, so only those shown count (the launch icons' row,
    // always there, is the lowest).
    float bottom = static_cast<float>(h);
    for (const auto& piece : m_topBar) {
        if (!piece || !piece->Owner()->ActiveInHierarchy()) continue;
        glm::vec3 corners[4];
        piece->GetWorldCorners(corners);
        bottom = std::min(bottom, std::min(corners[0].y, corners[3].y));
    }
    return std::clamp(1 - bottom / static_cast<float>(h), 0.0f, 0.5f);
}

bool UIPlay::ShowRatePopup() {
    auto* rate = uiRatePopup.get();
    if (!rate) return false;
    rate->Owner()->SetActive(true);
    return true;
}

void UIPlay::StartUnLockPopup() {
    StopRoutine(flowRoutine);
    flowRoutine = StartRoutine(ShowUnLockPopup());
}

void UIPlay::StartClearGroupPopup() {
    StopRoutine(flowRoutine);
    flowRoutine = StartRoutine(ShowClearGroupPopup());
}

eng::Routine UIPlay::ShowUnLockPopup() {
    auto* stages = StageManager::instance();
    auto* user = UserDataManager::instance();
    const int mode = stages->Run().CurrentModeNo;
    if (stages->IsDaily()) {
        // No mode or group is cleared by a daily stage: straight to the gold offer.
        isClickClearUI = true;
        Show(uiButtonClearAddGold, true);
        co_return;
    }
    const int r = user->CheckNextModeUnLock(mode);
    const bool nextModeExists = TableManager::instance()->GetModeStageCount(mode + 1) > 0;
    if (nextModeExists && (r == 1 || r == 3) && user->GetUnLockMode(mode + 1) == 0) {
        eng::Log::Info("isNextModeLock false{}", stages->Run().CurrentStageNo);
        eng::Log::Info("_isUnLockPopup true");
        co_await eng::WaitSeconds(0.5f);
        if (r == 3) user->SaveUnLockMode(mode + 1);
        eng::Component* popup = r == 3 ? static_cast<eng::Component*>(uiModeFreeUnLockPopup.get())
                                       : static_cast<eng::Component*>(uiModeUnLockPopup.get());
        if (popup) {
            popup->Owner()->SetActive(true);
            co_return;
        }
        // No popup to offer it: the clear goes on as if it had been closed.
    }
    flowRoutine = StartRoutine(ShowClearGroupPopup());
}

eng::Routine UIPlay::ShowClearGroupPopup() {
    auto* stages = StageManager::instance();
    auto* user = UserDataManager::instance();
    const int mode = stages->Run().CurrentModeNo, group = stages->Run().CurrentGroupNo;
    if (uiGroupClearPopup && user->ClearCurrentGroup(mode, group, stages->Run().CurrentStageNo) &&
        user->GetModeGroupClear(mode, group) == 0) {
        co_await eng::WaitSeconds(0.5f);
        user->SaveModeGroupClear(mode, group);
        Show(uiGroupClearPopup.get(), true);
        if (auto* popup = uiGroupClearPopup.get()) popup->Init();
        co_return;
    }
    isClickClearUI = true;
    Show(uiButtonClearAddGold, true);
}

void UIPlay::SetClickClearUI(bool isUnLodk) {
    StopRoutine(flowRoutine);
    flowRoutine = StartRoutine(isUnLodk ? ShowUnLockPopup() : ShowClearGroupPopup());
}

void UIPlay::AniEndEvent_Result(int _value) {
    if (isClearAddGoldGet) return;
    StageManager::instance()->SetGoldDoubleValue(_value);
    if (auto* text = UIManager::instance()->UiTextManager())
        text->SetClearAddGoldValue(clearGetGoldValue * StageManager::instance()->Run().GoldDoubleValue);
}

void UIPlay::ClearAddGoldReward_OnClick() {
    if (!isClickClearUI || isClearAddGoldGet) return;
    isClearAddGoldGet = true;
    AdsManager::instance()->ShowRewardAd(AdsType::RvClearAddGold, [this](int result) {
        if (result == 1) {
            AddRewardGold();
            Show(uiButtonClearAddGold, false);
            SetClearAddGoldOffer(false);
        } else {
            isClearAddGoldGet = false;
        }
    });
}

void UIPlay::AddRewardGold() {
    if (isClearGetGold) return;
    isClearGetGold = true;
    const int multiplier = StageManager::instance()->Run().GoldDoubleValue;
    const int gold = clearGetGoldValue * multiplier;
    const int pieces = multiplier * 3 + 10;
    // Saved whole the moment the advertisement pays; the coins only show it arriving.
    auto* ui = UIManager::instance();
    if (auto* text = ui->UiTextManager(); text && pieces > 0) text->HoldGold(gold);
    UserDataManager::instance()->CreditGold(gold);
    if (pieces <= 0) return;
    const int each = gold / pieces, remainder = gold % pieces;
    auto* button = uiButtonClearAddGold.get();
    const glm::vec3 from = button ? button->GetTransform()->Position() : glm::vec3(0);
    const float scale = ui->Canvas() ? ui->Canvas()->scaleFactor() : 1.0f;
    const float range = addGoldBurstRange * scale;
    auto spread = [range] { return (GameRandom::Value() * 2 - 1) * range; };
    for (int i = 0; i < pieces; ++i) {
        const glm::vec3 burst = from + glm::vec3(spread(), spread(), 0);
        ui->DropItem(ItemType::Gold, from, burst, each + (i == 0 ? remainder : 0), i, true, true);
    }
}

void UIPlay::NextStage_OnClick() {
    if (!isClickClearUI) return;
    auto* stages = StageManager::instance();
    BaseRoomAbove* room = BaseRoomAbove::Get();
    if (room && room->IsNewOpen()) {
        // The clear that opened the room offers it once, instead of going on.
        HideResultPanels();
        Show(uiBaseUnlockPopup, true);
        return;
    }
    HideResultPanels();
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
    if (stages->Run().CurrentStageNo < TableManager::instance()->GetModeStageCount(stages->Run().CurrentModeNo))
        stages->NextStage(false);
    else
        OnPlayExit();
}

void UIPlay::RetryStage_OnClick() {
    if (!isClickClearUI) return;
    auto* stages = StageManager::instance();
    if (PanelShown(m_gameResultClear))
        Analytics::LogEvent("StageRetry_Clear", {{"StageNo", stages->StageTag()}});
    else if (PanelShown(m_gameResultFail))
        Analytics::LogEvent("StageRetry_Fail", {{"StageNo", stages->StageTag()}});
    HideResultPanels();
    stages->RetryStage();
}

void UIPlay::RePlayStage_OnClick() {
    if (!isClickClearUI) return;
    auto* stages = StageManager::instance();
    Analytics::LogEvent("StageRePlay", {{"StageNo", stages->StageTag()}});
    HideResultPanels();
    stages->RetryStage();
}

void UIPlay::SkipStage_OnClick() {
    if (!isClickClearUI) return;
    auto* stages = StageManager::instance();
    Player* player = GameAbove::Get()->GetPlayer();
    if (!stages->CurrentStage() || !player || player->MissileMove()) return;
    stages->SkipStage([this](int) { HideResultPanels(); });
}

void UIPlay::PlayExit_OnClick() {
    auto* ui = UIManager::instance();
    auto* stages = StageManager::instance();
    ui->PlayStageLoadingOpen();
    Analytics::LogEvent("ExitStage", {{"StageNo", stages->StageTag()}});
    stages->ExitStage();
    ui->SetLobby();
    Init();
    BaseRoomAbove* room = BaseRoomAbove::Get();
    if (room && room->Unlock() && UserDataManager::instance()->IsRemainVisitor())
        room->Enter(1);
    else
        AdsManager::instance()->ShowInterAd(AdsType::InterExitStage, [](int) {});
}

void UIPlay::OnPlayExit() {
    auto* ui = UIManager::instance();
    ui->PlayStageLoadingOpen();
    StageManager::instance()->ExitStage();
    ui->SetLobby();
    Init();
}
