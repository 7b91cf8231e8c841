/*
 * Writes the gold, stage, clear reward and debug texts and starts the rolls of the gold amounts.
 * heldGold ties the gold methods together: the counter shows the saved gold less this amount,
 * HoldGold raises it and ShowHeldGold lowers it again. The rolls are routines that wait one frame
 * and then ask the RollingNumber beside the text to play. Absent texts are skipped throughout.
 */
#include "game/ui/UITextManager.h"

#include <algorithm>

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/base/TextFill.h"
#include "game/data/TableManager.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/BaseRoomAbove.h"
#include "game/ui/RollingNumber.h"

void UITextManager::Describe(eng::Fields& f) {
    f("m_gold", m_gold);
    f("m_stageNo", m_stageNo);
    f("m_stageCaption", m_stageCaption);
    f("m_interTime", m_interTime);
    f("m_clearGold", m_clearGold);
    f("m_clearAddGold", m_clearAddGold);
    f("m_clearAddGoldDoubleValue", m_clearAddGoldDoubleValue);
    f("m_baseRoomUnlock", m_baseRoomUnlock);
    f("baseRoomUnlockFormat", baseRoomUnlockFormat);
}

void UITextManager::Write(eng::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void UITextManager::Initialize() {
    RefreshGold();
    RefreshBaseRoomUnlock();
}

void UITextManager::RefreshGold() {
    // With 1250 gold saved and 50 held, the counter shows 1200.
    Write(m_gold.get(), RollingNumber::Grouped(UserDataManager::instance()->Gold() - heldGold));
}

void UITextManager::HoldGold(int gold) {
    // A negative amount counts as 0, so holding can lower the displayed figure but not raise it.
    heldGold += std::max(gold, 0);
    RefreshGold();
}

void UITextManager::ShowHeldGold(int gold) {
    // The floor at 0 matters when more is released than held: releasing 30 of 20 leaves 0, where
    // -10 would show more gold than is saved.
    heldGold = std::max(heldGold - std::max(gold, 0), 0);
    RefreshGold();
}

// The caption says what opens the room: the stage to clear.
void UITextManager::RefreshBaseRoomUnlock() {
    const auto* room = BaseRoomAbove::Get();
    // With no room present the number is 0, so the default format reads "CLEAR 1-0".
    Write(m_baseRoomUnlock.get(), FillIn(baseRoomUnlockFormat, std::to_string(room ? room->UnlockLv() : 0)));
}

void UITextManager::RefreshGoldRolling(int getGold, bool credited) {
    StartRoutine(GoldRolling(getGold, credited));
}

eng::Routine UITextManager::GoldRolling(int getGold, bool credited) {
    auto* user = UserDataManager::instance();
    // Both cases roll from the total before the gain to the total after it. For a gain of 100, a
    // credited total of 600 rolls from 500 to 600, and an uncredited total of 500 covers the same
    // range. The total must be read before AddGoldDrop, or the gain would count twice.
    const int current = credited ? user->Gold() - getGold : user->Gold();
    const int next = current + getGold;
    // Crediting before the wait means the player has the gold even if the routine stops during
    // that frame.
    if (!credited) user->AddGoldDrop(getGold);
    co_await eng::NextFrame{};
    if (auto* text = m_gold.get(); text && text->Owner()->ActiveInHierarchy())
        if (auto* rolling = text->Owner()->GetComponent<RollingNumber>()) rolling->PlayToTime(current, next);
    // This also serves a counter that is hidden or has no RollingNumber: it gets the new total,
    // less held gold, without a roll.
    RefreshGold();
}

void UITextManager::InitClearGoldValue(int goldValue) {
    Write(m_clearGold.get(), RollingNumber::Grouped(goldValue));
}

void UITextManager::SetClearGoldValue(int goldValue) {
    StartRoutine(RollFromZero(m_clearGold, goldValue));
}

// The offer follows the needle: it shows the amount under it at once, never a
// roll from zero that the next swing cuts short.
void UITextManager::SetClearAddGoldValue(int goldValue) {
    // A roll still under way is stopped at the new amount, as it could otherwise write over the
    // text set below. The direct write also covers a text without a RollingNumber.
    if (auto* t = m_clearAddGold.get())
        if (auto* rolling = t->Owner()->GetComponent<RollingNumber>()) rolling->StopAt(goldValue);
    Write(m_clearAddGold.get(), RollingNumber::Grouped(goldValue));
    SetClearAddGoldDoubleValue();
}

eng::Routine UITextManager::RollFromZero(eng::Ref<eng::Text> text, int goldValue) {
    // The zero fills the frame before the roll begins. The text is looked up again after the wait,
    // since it may be gone by then.
    Write(text.get(), "0");
    co_await eng::NextFrame{};
    if (auto* t = text.get())
        if (auto* rolling = t->Owner()->GetComponent<RollingNumber>()) rolling->PlayToTime(0, goldValue);
}

void UITextManager::SetClearAddGoldDoubleValue() {
    Write(m_clearAddGoldDoubleValue.get(), "X" + std::to_string(StageManager::instance()->Run().GoldDoubleValue));
}

// With more than one mode the number names the mode too ("2-5"), as the stage lists do.
void UITextManager::StageNo() {
    auto* stages = StageManager::instance();
    // A daily run names its day of the month.
    Write(m_stageCaption.get(), stages->IsDaily() ? "DAILY" : "STAGE");
    if (stages->IsDaily()) {
        // Only the last two digits are kept, with no leading zero: a value ending in 07 shows as
        // "7".
        Write(m_stageNo.get(), std::to_string(stages->DailyDay() % 100));
        return;
    }
    std::string number = std::to_string(stages->Run().CurrentStageNo);
    if (TableManager::instance()->ModeInfos().size() > 1)
        number = std::to_string(stages->Run().CurrentModeNo) + "-" + number;
    Write(m_stageNo.get(), number);
}

void UITextManager::ShowDebugText(const std::string& text) {
    Write(m_interTime.get(), text);
}
