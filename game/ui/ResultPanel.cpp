/*
 * Runs the end of a stage, from the clear or fail panel to the payout of the extra gold. ShowClear
 * and ShowFail each start a timed routine under one shared handle, so starting one stops the
 * other. The clear routine sets the gold amount that the multiplier label and the advertisement
 * reward later build on. Reset must run before each new stage, because it stops that routine and
 * clears the flags that let the offer pay only once.
 */
#include "game/ui/ResultPanel.h"

#include <optional>

#include "engine/anim/Animation.h"
#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/publisher/PublisherKit.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/StageAbove.h"
#include "game/base/GameRandom.h"
#include "game/data/UserDataManager.h"
#include "game/services/AdsManager.h"
#include "game/sounds/SoundManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShow.h"
#include "game/ui/UITextManager.h"

void ResultPanel::Describe(eng::Fields& f) {
    f("m_gameResultClear", m_gameResultClear);
    f("m_nextLabel", m_nextLabel);
    f("nextLabels", nextLabels);
    f("m_gameResultFail", m_gameResultFail);
    f("m_gameResultStar", m_gameResultStar);
    f("uiButtonSkipStageResult", uiButtonSkipStageResult);
    f("uiButtonClearAddGold", uiButtonClearAddGold);
    f("addGoldBurstRange", addGoldBurstRange);
    f("m_failMessage", m_failMessage);
    f("failMessages", failMessages);
    f("failPanelDelay", failPanelDelay);
    f("m_clearAddGoldOffer", m_clearAddGoldOffer);
    f("m_clearAddGoldMultiplier", m_clearAddGoldMultiplier);
    f("m_failCard", m_failCard);
    f("m_failBelowCard", m_failBelowCard);
    f("failCardShrink", failCardShrink);
}

void ResultPanel::Reset() {
    // Stopped before anything is hidden, so a late step of the previous stage's routine cannot
    // show its panel or stars again.
    host_.StopRoutine(ratingRoutine);
    isClearGetGold = false;
    isClearAddGoldGet = false;
    isClickClearUI = true;
    Hide();
    UIShow::Set(uiButtonSkipStageResult, false);
    UIShow::Set(uiButtonClearAddGold, false);
}

void ResultPanel::Hide() {
    UIShow::Set(m_gameResultClear, false);
    UIShow::Set(m_gameResultFail, false);
}

bool ResultPanel::ClearShown() const {
    return UIShow::Shown(m_gameResultClear.get());
}

bool ResultPanel::FailShown() const {
    return UIShow::Shown(m_gameResultFail.get());
}

void ResultPanel::ShowClear(int rating, std::function<void(const RewardMeterAdvance&)> rated) {
    // The result buttons stay blocked until OfferReady or the end of the rating routine, whichever
    // comes first.
    isClickClearUI = false;
    SoundManager::instance()->Play(SoundType::Win);
    UIShow::Set(m_gameResultClear, true);
    // After a daily stage the next step is the lobby, and the button says so.
    const size_t label = StageManager::instance()->IsDaily() ? 1 : 0;
    if (auto* next = m_nextLabel.get(); next && label < nextLabels.size()) next->SetText(nextLabels[label]);
    SetClearAddGoldOffer(true);
    host_.StopRoutine(ratingRoutine);
    ratingRoutine = host_.StartRoutine(ShowResultRating(rating, std::move(rated)));
}

void ResultPanel::ShowFail(StageFailCause cause) {
    isClickClearUI = true;
    SoundManager::instance()->Play(SoundType::Fail);
    const auto index = static_cast<size_t>(cause);
    // A cause with no line in the list leaves the label's earlier text in place.
    if (auto* message = m_failMessage.get(); message && index < failMessages.size())
        message->SetText(failMessages[index]);
    // Running out of punches is seen as it happens; a death needs a moment on screen first.
    host_.StopRoutine(ratingRoutine);
    ratingRoutine = host_.StartRoutine(ShowFailAfter(cause == StageFailCause::OutOfPunches ? 0.0f : failPanelDelay));
}

eng::Routine ResultPanel::ShowFailAfter(float delay) {
    if (delay > 0) co_await eng::WaitSeconds(delay);
    UIShow::Set(m_gameResultFail, true);
    auto* kit = eng::PublisherKit::Current();
    // Skipping needs a reachable network and a stage that is not daily; the card is then fitted to
    // the same answer.
    const bool skip = kit && kit->IsNetworkReachable() && !StageManager::instance()->IsDaily();
    UIShow::Set(uiButtonSkipStageResult, skip);
    FitFailCard(skip);
}

// Without its skip button the fail card closes up over the empty place: the
// card loses the button's row at the bottom, its contents and what sits under
// it follow, and the whole stays centred where it was.
void ResultPanel::FitFailCard(bool withSkip) {
    auto* card = m_failCard.get();
    if (!card) return;
    // The full height is taken once, before any shrinking, so later calls work from it and not
    // from an already shortened card.
    if (!failCardLaidOut) {
        failCardLaidOut = true;
        failCardHeight = card->sizeDelta.y;
    }
    const float shift = withSkip ? 0 : failCardShrink * 0.5f;
    // Only the difference from the shift already applied is moved, so repeated calls do not add
    // up. With a shrink of 100 and a height of 600, losing the button gives shift 50 and height
    // 500: children go down 50 and the pieces below go up 50. When the button returns, by is -50
    // and everything moves back.
    const float by = shift - failCardShift;
    if (by == 0) return;
    failCardShift = shift;
    card->sizeDelta.y = failCardHeight - 2 * shift;
    for (auto* child : card->Owner()->Children())
        if (auto* rt = child->GetComponent<eng::RectTransform>()) rt->anchoredPosition.y -= by;
    for (auto& below : m_failBelowCard)
        if (auto* rt = below.get()) rt->anchoredPosition.y += by;
}

void ResultPanel::SetClearAddGoldOffer(bool open) {
    UIShow::Set(m_clearAddGoldOffer, open);
    if (auto* needle = m_clearAddGoldMultiplier.get()) {
        if (open)
            needle->Play();
        else
            needle->Stop();
    }
}

eng::Routine ResultPanel::ShowResultRating(int rating, std::function<void(const RewardMeterAdvance&)> rated) {
    auto* text = UIManager::instance()->UiTextManager();
    auto* user = UserDataManager::instance();
    if (text) text->InitClearGoldValue(0);
    for (auto& s : m_gameResultStar) UIShow::Set(s, false);
    // The stored clear moved the meter with its stars; a result shown without one moves it now.
    const std::optional<RewardMeterAdvance> stored = user->TakeClearMeter();
    // AdvanceRewardMeter is called only when no stored step exists; calling it regardless would
    // move the meter twice for one clear.
    const RewardMeterAdvance meter = stored ? *stored : user->AdvanceRewardMeter();
    co_await eng::WaitSeconds(0.5f);
    if (rated) rated(meter);

    const auto& amounts = StageManager::instance()->Tuning().getGoldAmount;
    // The rating is an index into the gold amounts, so rating 1 takes the second one; a rating
    // outside the list is logged and pays 0.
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

    // Ratings 0, 1 and 2 light one, two and three stars; other values light none. The loop also
    // stops at the number of star objects the content supplies.
    const int stars = rating >= 0 && rating <= 2 ? rating + 1 : 0;
    for (int i = 0; i < stars && i < static_cast<int>(m_gameResultStar.size()); ++i) {
        UIShow::Set(m_gameResultStar[static_cast<size_t>(i)], true);
        // A single star has no successor to wait for, so the quarter-second pause is skipped.
        if (rating == 0) break;
        co_await eng::WaitSeconds(0.25f);
    }
    // Opens the buttons after seven seconds even if OfferReady has not been called.
    co_await eng::WaitSeconds(7.0f);
    isClickClearUI = true;
}

void ResultPanel::OfferReady() {
    isClickClearUI = true;
    UIShow::Set(uiButtonClearAddGold, true);
}

void ResultPanel::SetMultiplier(int value) {
    // Once the offer is taken the multiplier is frozen, so the needle cannot change the reward
    // while the advertisement runs.
    if (isClearAddGoldGet) return;
    StageManager::instance()->SetGoldDoubleValue(value);
    if (auto* text = UIManager::instance()->UiTextManager())
        text->SetClearAddGoldValue(clearGetGoldValue * StageManager::instance()->Run().GoldDoubleValue);
}

void ResultPanel::TakeOffer() {
    if (!isClickClearUI || isClearAddGoldGet) return;
    // Set before the advertisement is requested, so a second press is ignored while it is pending.
    // A result other than 1 clears it and the offer can be tried again. The callback captures
    // this, so the panel must still exist when it arrives.
    isClearAddGoldGet = true;
    AdsManager::instance()->ShowRewardAd(AdsType::RvClearAddGold, [this](int result) {
        if (result == 1) {
            AddRewardGold();
            UIShow::Set(uiButtonClearAddGold, false);
            SetClearAddGoldOffer(false);
        } else {
            isClearAddGoldGet = false;
        }
    });
}

void ResultPanel::AddRewardGold() {
    // Guards the payout itself: a repeated success result credits nothing more until Reset.
    if (isClearGetGold) return;
    isClearGetGold = true;
    const int multiplier = StageManager::instance()->Run().GoldDoubleValue;
    const int gold = clearGetGoldValue * multiplier;
    // A multiplier of 3 gives 19 pieces. At -4 or below the count is no longer positive, and the
    // check after the credit leaves before dividing by it.
    const int pieces = multiplier * 3 + 10;
    // Saved whole the moment the advertisement pays; the coins only show it arriving.
    auto* ui = UIManager::instance();
    if (auto* text = ui->UiTextManager(); text && pieces > 0) text->HoldGold(gold);
    UserDataManager::instance()->CreditGold(gold);
    if (pieces <= 0) return;
    // Integer division loses the remainder, so the first piece carries it. For 150 gold in 19
    // pieces, each is 7 and the remainder 17: one piece of 24 and eighteen of 7 make 150 again.
    const int each = gold / pieces, remainder = gold % pieces;
    auto* button = uiButtonClearAddGold.get();
    const glm::vec3 from = button ? button->GetTransform()->Position() : glm::vec3(0);
    const float scale = ui->Canvas() ? ui->Canvas()->scaleFactor() : 1.0f;
    const float range = addGoldBurstRange * scale;
    // Maps a random value of 0 to -range, 0.5 to 0 and 1 to +range, drawn separately for x and y,
    // so the pieces scatter over a square around the button.
    auto spread = [range] { return (GameRandom::Value() * 2 - 1) * range; };
    for (int i = 0; i < pieces; ++i) {
        const glm::vec3 burst = from + glm::vec3(spread(), spread(), 0);
        ui->DropItem(ItemType::Gold, from, burst, each + (i == 0 ? remainder : 0), i, true, true);
    }
}
