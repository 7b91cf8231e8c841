#pragma once
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Text;
}

/// The UI's counters: the player's gold, the stage number, the clear gold
/// and the multiplied clear gold, and a debug line.
class UITextManager : public eng::Component {
    RH_COMPONENT(UITextManager)
public:
    void Describe(eng::Fields& f) override;

    void Initialize();
    void RefreshGold();
    void RefreshBaseRoomUnlock();
    /// Credits getGold to the player (unless it is credited already) and rolls
    /// the counter up to the new total.
    void RefreshGoldRolling(int getGold, bool credited = false);
    /// Saved gold the counter does not show yet: it arrives piece by piece with the flying coins.
    void HoldGold(int gold);
    void ShowHeldGold(int gold);
    void InitClearGoldValue(int goldValue);
    void SetClearGoldValue(int goldValue);
    void SetClearAddGoldValue(int goldValue);
    void SetClearAddGoldDoubleValue();
    void StageNo();
    void ShowDebugText(const std::string& text);

    /// The locked room tab's caption; "{0}" becomes the mode 1 stage whose clear opens the room.
    std::string baseRoomUnlockFormat = "CLEAR 1-{0}";
    eng::Ref<eng::Text> m_gold, m_stageCaption, m_stageNo, m_interTime, m_clearGold, m_clearAddGold,
        m_clearAddGoldDoubleValue, m_baseRoomUnlock;

private:
    eng::Routine GoldRolling(int getGold, bool credited);
    int heldGold = 0;
    eng::Routine RollFromZero(eng::Ref<eng::Text> text, int goldValue);
    static void Write(eng::Text* text, const std::string& value);
};
