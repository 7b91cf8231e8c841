/*
 * Turns a slider's value into scroll speeds for five background layers. Start subscribes to the
 * slider, and OnValueChanged sets the speeds at each reported value.
 */
#include "game/ui/slider.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"
#include "engine/ui/Slider.h"
#include "game/effects/BackgroundScroll.h"

void slider::Describe(eng::Fields& f) {
    f("mySlider", mySlider);
    f("myBackgroundScroll1", myBackgroundScroll1);
    f("myBackgroundScroll2", myBackgroundScroll2);
    f("myBackgroundScroll3", myBackgroundScroll3);
    f("myBackgroundScroll4", myBackgroundScroll4);
    f("myBackgroundScroll5", myBackgroundScroll5);
}

void slider::Start() {
    // The slider keeps the listener and may outlive this component, so the callback checks a
    // reference before using it.
    eng::Ref<slider> self(this);
    if (auto* s = mySlider.get())
        s->AddListener([self](float v) {
            if (auto* me = self.get()) me->OnValueChanged(v);
        });
}

void slider::OnValueChanged(float v) {
    eng::Log::Info("{}", v);
    BackgroundScroll* scrolls[] = {myBackgroundScroll1.get(), myBackgroundScroll2.get(), myBackgroundScroll3.get(),
                                   myBackgroundScroll4.get(), myBackgroundScroll5.get()};
    // A value of 10 gives layer 1 a speed of -0.01 and layer 5 one of -0.05. An absent layer is
    // skipped without changing the others' factors.
    for (int k = 1; k <= 5; ++k)
        if (auto* b = scrolls[k - 1]) b->speed = v * -0.001f * static_cast<float>(k);
}
