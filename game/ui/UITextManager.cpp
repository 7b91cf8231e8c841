#include "game/ui/UITextManager.h"

#include "engine/content/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/data/UserDataManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/RollingNumber.h"

void UITextManager::Describe(eng::Fields& f) {
    f("m_gold", m_gold);
    f("m_stageNo", m_stageNo);
    f("m_interTime", m_interTime);
    f("m_clearGold", m_clearGold);
    f("m_clearAddGold", m_clearAddGold);
    f("m_clearAddGoldDoubleValue", m_clearAddGoldDoubleValue);
    f("m_baseRoomUnlock", m_baseRoomUnlock);
}

void UITextManager::Write(eng::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void UITextManager::Initialize() {
    RefreshGold();
    RefreshBaseRoomUnlock();
}

void UITextManager::RefreshGold() {
    Write(m_gold.get(), RollingNumber::Grouped(UserDataManager::instance()->Gold()));
}

// The caption names the room the base room opens with.
void UITextManager::RefreshBaseRoomUnlock() {
    Write(m_baseRoomUnlock.get(), "场景1");
}

void UITextManager::RefreshGoldRolling(int getGold) {
    StartRoutine(GoldRolling(getGold));
}

eng::Routine UITextManager::GoldRolling(int getGold) {
    auto* user = UserDataManager::instance();
    const int current = user->Gold();
    const int next = current + getGold;
    user->AddGoldDrop(getGold);
    co_await eng::NextFrame{};
    if (auto* text = m_gold.get(); text && text->Owner()->ActiveInHierarchy())
        if (auto* rolling = text->Owner()->GetComponent<RollingNumber>()) rolling->PlayToTime(current, next);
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
    if (auto* t = m_clearAddGold.get())
        if (auto* rolling = t->Owner()->GetComponent<RollingNumber>()) rolling->StopAt(goldValue);
    Write(m_clearAddGold.get(), RollingNumber::Grouped(goldValue));
    SetClearAddGoldDoubleValue();
}

eng::Routine UITextManager::RollFromZero(eng::Ref<eng::Text> text, int goldValue) {
    Write(text.get(), "0");
    co_await eng::NextFrame{};
    if (auto* t = text.get())
        if (auto* rolling = t->Owner()->GetComponent<RollingNumber>()) rolling->PlayToTime(0, goldValue);
}

void UITextManager::SetClearAddGoldDoubleValue() {
    Write(m_clearAddGoldDoubleValue.get(), "X" + std::to_string(StageManager::instance()->GoldDoubleValue));
}

void UITextManager::StageNo() {
    Write(m_stageNo.get(), std::to_string(StageManager::instance()->CurrentStageNo));
}

void UITextManager::ShowDebugText(const std::string& text) {
    Write(m_interTime.get(), text);
}
