#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Text;
}

/// Shown once, right after the clear that opened the room: a rewarded
/// advertisement for gold, or straight in.
class UIBaseUnlockPopup : public eng::Component {
    RH_COMPONENT(UIBaseUnlockPopup)
public:
    void Describe(eng::Fields& f) override;
    void EndEvent(int value);
    void PlayUnLockMode_OnClick();
    void Close_OnClick();

    bool IsAddGoldGet() const { return isAddGoldGet; }

private:
    eng::Ref<eng::Text> rewardGold;  ///< the label with the gold the advertisement gives
    bool isAddGoldGet = false;
};
