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
    eng::Ref<eng::Text> m_gold;          ///< the gold counter's value (less gold still flying to it)
    eng::Ref<eng::Text> m_stageCaption;  ///< the word over the stage number: "STAGE" or "DAILY"
    eng::Ref<eng::Text> m_stageNo;       ///< the stage number ("2-5" with more than one mode; the day on a daily run)
    eng::Ref<eng::Text> m_interTime;     ///< a debug line: the saved player settings, written out once they load
    eng::Ref<eng::Text> m_clearGold;     ///< the clear panel's gold, rolling up from 0
    eng::Ref<eng::Text> m_clearAddGold;  ///< the extra-gold offer's amount: the clear gold times the multiplier
    eng::Ref<eng::Text> m_clearAddGoldDoubleValue;  ///< the offer's multiplier under the needle, as "X" and the number
    eng::Ref<eng::Text> m_baseRoomUnlock;           ///< the locked room tab's caption, from baseRoomUnlockFormat

private:
    eng::Routine GoldRolling(int getGold, bool credited);
    int heldGold = 0;
    eng::Routine RollFromZero(eng::Ref<eng::Text> text, int goldValue);
    static void Write(eng::Text* text, const std::string& value);
};
