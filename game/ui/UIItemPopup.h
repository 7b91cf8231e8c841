#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class UIItem;

/// The popup offering three drill uses for a rewarded advertisement.
class UIItemPopup : public eng::Component {
    RH_COMPONENT(UIItemPopup)
public:
    void Describe(eng::Fields& f) override;

    void DrillAds_OnClick();
    void Close_OnClick();
    void Open();

    static constexpr int ADS_DRILL_COUNT = 3;  ///< the counter is set to this, not raised by it

private:
    void OnReward(int result);
    eng::Ref<UIItem> uiItem;  ///< the bar to redraw after a reward
};
