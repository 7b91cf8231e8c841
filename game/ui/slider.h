#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Slider;
}
class BackgroundScroll;

/// Couples a UI slider to the speeds of five scrolling backgrounds, the
/// farther ones slower.
class slider : public eng::Component {
    RH_COMPONENT(slider)
public:
    void Describe(eng::Fields& f) override;
    void Start() override;
    void OnValueChanged(float v);

private:
    eng::Ref<eng::Slider> mySlider;
    eng::Ref<BackgroundScroll> myBackgroundScroll1, myBackgroundScroll2, myBackgroundScroll3, myBackgroundScroll4,
        myBackgroundScroll5;
};
