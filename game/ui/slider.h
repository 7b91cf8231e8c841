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
    /// the slider whose value sets the layers' speeds
    eng::Ref<eng::Slider> mySlider;
    /// The background layers, slowest first: layer k scrolls at the slider's value × −0.001 × k.
    eng::Ref<BackgroundScroll> myBackgroundScroll1;
    eng::Ref<BackgroundScroll> myBackgroundScroll2;  ///< the second layer (twice the first's speed)
    eng::Ref<BackgroundScroll> myBackgroundScroll3;  ///< the third layer (three times the first's speed)
    eng::Ref<BackgroundScroll> myBackgroundScroll4;  ///< the fourth layer (four times the first's speed)
    eng::Ref<BackgroundScroll> myBackgroundScroll5;  ///< the fifth layer (five times the first's speed)
};
