#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

/// Asks for a star rating after the first clear of the first stage; a
/// rating above three stars opens the store page. Offered until answered or
/// closed once.
class UIRatePopup : public eng::Component {
    RH_COMPONENT(UIRatePopup)
public:
    void Describe(eng::Fields& f) override;
    void OnEnable() override;

    void RateSelect_OnClick(int rate);
    void Rate_OnClick();
    /// Closes the popup and shows the clear result it stood in for.
    void Close_OnClick();

    int RateCount() const { return rateCount; }

private:
    /// the five stars, in order; a tap on star k lights the first k
    std::vector<eng::Ref<eng::SceneObject>> rates;
    eng::Ref<eng::SceneObject> btn_Rate;      ///< the rate button, shown once a star is chosen
    eng::Ref<eng::SceneObject> btn_Rate_Dis;  ///< the rate button's disabled face, shown until a star is chosen
    eng::Ref<eng::SceneObject> rate;          ///< the asking page
    /// the thank-you page shown after rating (more than three stars also opens the store)
    eng::Ref<eng::SceneObject> thanks;
    int rateCount = 0;
};
