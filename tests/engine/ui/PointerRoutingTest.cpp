/*
 * These tests check which element a pointer event reaches and where anchors put a rectangle on
 * screen. The routing tests share a fixture that loads one screen, whose buttons are bound by name
 * to handlers on a recording component. A tap travels from the input system through the UI to the
 * button and on to the recorder, whose lists show which handler ran and with what argument.
 * Touches that the UI does not take are read back through the game's input instead. The layout
 * test stands apart and compares corners with hand-worked pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestEngine.h"

namespace {

class ClickRecorder : public eng::Component {
    RH_COMPONENT(ClickRecorder)
public:
    std::vector<int> played, shop;
    // The names must match the "method" entries in the screen text, since a button finds its
    // handler by name. The number passed in is the binding's "argument".
    void Describe(eng::Fields& f) override {
        f.Handler("Play_OnClick", [this](int v) { played.push_back(v); });
        f.Handler("Shop_OnClick", [this](int v) { shop.push_back(v); });
    }
};

// A 540 x 960 screen shows the 1080 x 1920 canvas at half size: the play
// button fills the middle, the shop button sits lower under a cover panel.
constexpr const char* kScreen = R"({ "name": "Screen", "components": [ { "type": "ClickRecorder" } ], "children": [
  { "name": "UI", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
    { "name": "Play", "components": [
        { "type": "RectTransform", "sizeDelta": [400, 200] }, { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": ".", "method": "Play_OnClick", "argument": 3 } ] } ] },
    { "name": "Shop", "components": [
        { "type": "RectTransform", "sizeDelta": [400, 200], "anchoredPosition": [0, -600] }, { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": ".", "method": "Shop_OnClick", "argument": 9 } ] } ] },
    { "name": "Cover", "components": [
        { "type": "RectTransform", "sizeDelta": [600, 300], "anchoredPosition": [0, -600] },
        { "type": "Image", "color": "#00000080" } ] }
  ] } ] })";

struct Fixture {
    Fixture() : e("ui_routing") {
        // Must come before the template is instantiated, because the screen text names
        // ClickRecorder as a component type.
        eng::ComponentRegistry::Register<ClickRecorder>();
        root = eng::Instantiate(*eng::Template::FromText(kScreen, "screen"));
        recorder = root->GetComponent<ClickRecorder>();
        input = e->FindSystem<eng::InputSystem>();
        e->RunFrames(1);
    }
    // Press and release fall in separate frames, so the button sees a press first and then a
    // release at the same point.
    void Tap(glm::vec2 p) {
        input->PointerDown(p);
        e->RunFrames(1);
        input->PointerUp(p);
        e->RunFrames(2);
    }
    // Declared before the pointers, which refer to objects living inside this engine.
    test::TestEngine e;
    eng::SceneObject* root = nullptr;
    ClickRecorder* recorder = nullptr;
    eng::InputSystem* input = nullptr;
};

}  // namespace

TEST(PointerRouting, ContentBoundButtonCallsItsHandlerWithItsArgument) {
    Fixture f;
    // The play button covers x 170 to 370 and y 430 to 530, so this is its centre.
    f.Tap({270, 480});
    EXPECT_EQ(f.recorder->played, std::vector<int>{3});
    // A press that slides off the button before release is no click.
    f.input->PointerDown({270, 480});
    f.e->RunFrames(1);
    // y 900 is well above the button's top edge at 530.
    f.input->PointerMove({270, 900});
    f.e->RunFrames(1);
    f.input->PointerUp({270, 900});
    f.e->RunFrames(2);
    EXPECT_EQ(f.recorder->played.size(), 1u);
}

TEST(PointerRouting, TheTopmostElementTakesTheTouchAndTheGameGetsTheRest) {
    Fixture f;
    // On the UI: the game sees no touch.
    f.input->PointerDown({270, 480});
    f.e->RunFrames(1);
    // The game's count leaves out a touch held by the UI, while AllTouches still lists it.
    EXPECT_EQ(eng::Input::touchCount(), 0);
    EXPECT_EQ(eng::Input::AllTouches().size(), 1u);
    EXPECT_TRUE(eng::UISystem::Current()->IsPointerOverUI(0));
    // Ends this touch before the next one starts. It also clicks the play button, which does not
    // disturb the shop list checked below.
    f.input->PointerUp({270, 480});
    f.e->RunFrames(2);
    // The cover lies above the shop button: it takes the tap, the button gets nothing.
    f.Tap({270, 180});
    EXPECT_TRUE(f.recorder->shop.empty());
    // Where there is no UI the touch reaches the game.
    f.input->PointerDown({60, 900});
    f.e->RunFrames(1);
    // Stops the test here if no touch arrived, since the next line reads touch 0.
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Began);
    f.input->PointerUp({60, 900});
    f.e->RunFrames(1);
    // Without the cover the shop button answers.
    f.root->Find("UI/Cover")->SetActive(false);
    f.e->RunFrames(1);
    f.Tap({270, 180});
    EXPECT_EQ(f.recorder->shop, std::vector<int>{9});
}

TEST(PointerRouting, DisabledButtonIgnoresTaps) {
    Fixture f;
    // The tap goes to the point that records a 3 in the first test, so an empty list can only come
    // from this switch.
    f.root->Find("UI/Play")->GetComponent<eng::Button>()->interactable = false;
    f.Tap({270, 480});
    EXPECT_TRUE(f.recorder->played.empty());
}

// TopRight hangs from the canvas corner at pixel (540, 960): the offset of (-20, -40) units moves
// it by (-10, -20) and its size becomes 100 by 50. Stretch spans the full width less 100 units,
// which takes 25 pixels off each side, and the lower half of the height, 0 to 480.
TEST(RectTransformLayout, AnchorsPlaceElementsInTheScaledCanvas) {
    test::TestEngine e("ui_layout");
    auto* root = eng::Instantiate(*eng::Template::FromText(R"({ "name": "UI",
      "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
        { "name": "TopRight", "components": [ { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
            "pivot": [1, 1], "anchoredPosition": [-20, -40], "sizeDelta": [200, 100] } ] },
        { "name": "Stretch", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5],
            "sizeDelta": [-100, 0] } ] } ] })"));
    e->RunFrames(1);
    struct Case {
        const char* path;
        glm::vec2 lo, hi;  // screen pixels
    } cases[] = {
        {"TopRight", {540 - 10 - 100, 960 - 20 - 50}, {540 - 10, 960 - 20}},
        {"Stretch", {25, 0}, {515, 480}},
    };
    for (const auto& c : cases) {
        glm::vec3 w[4];
        root->Find(c.path)->GetComponent<eng::RectTransform>()->GetWorldCorners(w);
        // Corner 0 is the lower left and corner 2 the upper right, which together fix the whole
        // rectangle.
        EXPECT_NEAR(w[0].x, c.lo.x, 0.01f) << c.path;
        EXPECT_NEAR(w[0].y, c.lo.y, 0.01f) << c.path;
        EXPECT_NEAR(w[2].x, c.hi.x, 0.01f) << c.path;
        EXPECT_NEAR(w[2].y, c.hi.y, 0.01f) << c.path;
    }
}
