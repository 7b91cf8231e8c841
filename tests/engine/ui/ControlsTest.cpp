/*
 * Each test builds a small UI from template text, runs frames and compares the laid-out result
 * with numbers worked out by hand. Template sizes are in canvas units, while pointer positions and
 * measured corners are in screen pixels, at two units to the pixel with y growing upwards. The
 * slider and scroll tests send pointer events to the input system and run at least one frame
 * before each check, so the controls react as they would to a real finger. The grid test needs no
 * input and only compares cell positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/TestEngine.h"

namespace {

// Corners 0 and 2 lie diagonally opposite, so their average is the middle of the rectangle
// whatever its pivot. The object must carry a RectTransform.
glm::vec2 Centre(eng::SceneObject* o) {
    glm::vec3 c[4];
    o->GetComponent<eng::RectTransform>()->GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

}  // namespace

TEST(Slider, FollowsTheFingerAndTellsItsListeners) {
    test::TestEngine e("ui_slider");
    auto* root = eng::Instantiate(*eng::Template::FromText(R"({ "name": "UI",
      "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
        { "name": "Volume", "components": [ { "type": "RectTransform", "sizeDelta": [800, 80] },
            { "type": "Image" },
            { "type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 5,
              "fillRect": "Volume/Fill" } ],
          "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] })"));
    auto* slider = root->Find("Volume")->GetComponent<eng::Slider>();
    std::vector<float> heard;
    // Added before the first frame, so a call for the starting value 5 would show up as an extra
    // entry in the list checked below.
    slider->AddListener([&](float v) { heard.push_back(v); });
    e->RunFrames(1);
    EXPECT_EQ(slider->value(), 5);
    auto* in = e->FindSystem<eng::InputSystem>();
    // The slider spans 400 pixels centred on x 270: 3/4 of the way is x 370.
    in->PointerDown({370, 480});
    e->RunFrames(1);
    EXPECT_EQ(slider->value(), 8);  // 7.5 rounded to whole numbers
    // x 1000 is far beyond the slider's right end at 470. The drag still belongs to the slider,
    // which holds at its maximum.
    in->PointerMove({1000, 480});
    e->RunFrames(2);
    EXPECT_EQ(slider->value(), 10);  // clamped at the end
    in->PointerUp({1000, 480});
    e->RunFrames(2);
    // One call per change of value: the frames run at an unchanged value and the release add
    // nothing.
    EXPECT_EQ(heard, (std::vector<float>{8, 10}));
    // The fill's right anchor is the value as a fraction of the range, so 10 of 0 to 10 gives 1.
    EXPECT_FLOAT_EQ(root->Find("Volume/Fill")->GetComponent<eng::RectTransform>()->anchorMax.x, 1);
    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(heard.size(), 2u);
}

TEST(ScrollRect, AVerticalListOfItemsScrollsWithinItsEnds) {
    test::TestEngine e("ui_scroll");
    std::string items;
    // Builds the children as one JSON list, with a comma before every item but the first.
    for (int i = 0; i < 10; ++i)
        items += (i ? "," : "") + std::string(R"({ "name": "Item)") + std::to_string(i) +
                 R"(", "components": [ { "type": "RectTransform", "sizeDelta": [600, 200] }, { "type": "Image" } ] })";
    // Content hangs from the top edge of the list and has no height of its own. The layout group
    // and the size fitter must supply it from the items, which is what the first check measures.
    auto* root = eng::Instantiate(*eng::Template::FromText(R"({ "name": "UI",
      "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
        { "name": "List", "components": [ { "type": "RectTransform", "sizeDelta": [600, 1000] }, { "type": "Image" },
            { "type": "RectMask2D" }, { "type": "ScrollRect", "content": "List/Content", "inertia": false } ],
          "children": [ { "name": "Content", "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0] },
              { "type": "VerticalLayoutGroup", "spacing": 20, "padding": [0, 0, 10, 10] },
              { "type": "ContentSizeFitter" } ],
            "children": [ )" + items + R"( ] } ] } ] })"));
    e->RunFrames(2);
    // Ten items of 200 with 20 between and 10 above and below.
    EXPECT_FLOAT_EQ(root->Find("List/Content")->GetComponent<eng::RectTransform>()->size().y, 10 * 200 + 9 * 20 + 20);
    auto* first = root->Find("List/Content/Item0");
    auto* second = root->Find("List/Content/Item1");
    EXPECT_NEAR(Centre(first).y - Centre(second).y, 110, 0.01f);  // (200 + 20) canvas units at half scale
    auto* scroll = root->Find("List")->GetComponent<eng::ScrollRect>();
    // 1 is the top of the list and 0 its end.
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);
    const float y0 = Centre(first).y;
    auto* in = e->FindSystem<eng::InputSystem>();
    // The list covers y 230 to 730 on screen, so this press lands inside it.
    in->PointerDown({270, 400});
    e->RunFrames(1);
    // Ten moves of 20 pixels, one frame each, make 200. The content is 2200 units high in a 1000
    // unit view, which leaves 600 pixels of scroll, so this drag stays short of the end.
    for (int i = 1; i <= 10; ++i) {
        in->PointerMove({270, 400 + static_cast<float>(i) * 20});
        e->RunFrames(1);
    }
    EXPECT_NEAR(Centre(first).y - y0, 200, 1);  // the list follows the finger
    // Dragging far past the end stops at the last item.
    for (int i = 1; i <= 40; ++i) {
        // Goes on from 600, where the first drag stopped, up to 2200. That is 1800 pixels from the
        // press, three times what the list can scroll.
        in->PointerMove({270, 600 + static_cast<float>(i) * 40});
        e->RunFrames(1);
    }
    in->PointerUp({270, 2200});
    e->RunFrames(2);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-3f);
}

TEST(GridLayoutGroup, FillsRowsLeftToRight) {
    test::TestEngine e("ui_grid");
    // Three columns of 200 with two gaps of 50 fill the width of 700 exactly, so the first cell
    // starts at the grid's left edge.
    auto* root = eng::Instantiate(*eng::Template::FromText(R"({ "name": "UI",
      "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
        { "name": "Grid", "components": [ { "type": "RectTransform", "sizeDelta": [700, 700] },
            { "type": "GridLayoutGroup", "cellSize": [200, 200], "spacing": [50, 50],
              "constraint": "FixedColumnCount", "constraintCount": 3 } ],
          "children": [
            { "name": "A", "components": [ { "type": "RectTransform" } ] },
            { "name": "B", "components": [ { "type": "RectTransform" } ] },
            { "name": "C", "components": [ { "type": "RectTransform" } ] },
            { "name": "D", "components": [ { "type": "RectTransform" } ] } ] } ] })"));
    e->RunFrames(1);
    const glm::vec2 a = Centre(root->Find("Grid/A")), b = Centre(root->Find("Grid/B")),
                    d = Centre(root->Find("Grid/D"));
    EXPECT_NEAR(b.x - a.x, 125, 0.01f);  // 250 canvas units
    EXPECT_NEAR(d.x, a.x, 0.01f);        // the fourth starts the second row
    EXPECT_NEAR(a.y - d.y, 125, 0.01f);
    // The grid is 350 pixels wide around x 270, so its left edge is at 95. Half a cell of 100
    // pixels further gives 145.
    EXPECT_NEAR(a.x, 270 - 350 * 0.5f + 100 * 0.5f, 0.01f);  // top-left cell
}
