/*
 * Loads five scrolling backgrounds and a slider from a template, sets the slider's value and reads
 * back each background's speed. The speeds come out negative and grow both with the value and with
 * the background's number, so the fifth moves five times as fast as the first.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "game/effects/BackgroundScroll.h"
#include "tests/support/TestEngine.h"

TEST(BackgroundSlider, TheSliderSetsTheFiveBackgroundsFartherOnesSlower) {
    test::TestEngine te("background_slider");
    // Slider with a capital is the engine's control; the lower-case slider is a second component
    // on the same object and ties it to B1 to B5. The dot in mySlider refers to that object
    // itself.
    auto t = eng::Template::FromText(R"({ "name": "Backs", "components": [
        { "type": "Slider", "minValue": 0, "maxValue": 100 },
        { "type": "slider", "mySlider": ".", "myBackgroundScroll1": "B1", "myBackgroundScroll2": "B2",
          "myBackgroundScroll3": "B3", "myBackgroundScroll4": "B4", "myBackgroundScroll5": "B5" } ],
      "children": [ { "name": "B1", "components": [ { "type": "BackgroundScroll" } ] },
                    { "name": "B2", "components": [ { "type": "BackgroundScroll" } ] },
                    { "name": "B3", "components": [ { "type": "BackgroundScroll" } ] },
                    { "name": "B4", "components": [ { "type": "BackgroundScroll" } ] },
                    { "name": "B5", "components": [ { "type": "BackgroundScroll" } ] } ] })");
    eng::SceneObject* o = eng::Instantiate(*t);
    ASSERT_NE(o, nullptr);
    te->RunFrames(1);
    // The speeds a player sees at three slider positions, written out: backgrounds 1 to 5.
    const struct {
        // Background k runs at -value * k / 1000: value 10 gives the third -0.03, and 100 gives it
        // -0.3.
        float value;
        float speeds[5];
    } cases[] = {
        {10, {-0.01f, -0.02f, -0.03f, -0.04f, -0.05f}},
        {100, {-0.1f, -0.2f, -0.3f, -0.4f, -0.5f}},
        {0, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // No frame runs between setting the value and reading the speeds, so the change has to
        // arrive within SetValue itself.
        o->GetComponent<eng::Slider>()->SetValue(c.value);
        for (int k = 1; k <= 5; ++k)
            EXPECT_FLOAT_EQ(o->Find("B" + std::to_string(k))->GetComponent<BackgroundScroll>()->speed, c.speeds[k - 1])
                << "background " << k << " at " << c.value;
    }
}
