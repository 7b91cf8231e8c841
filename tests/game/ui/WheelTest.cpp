/*
 * Turns the mouse wheel over screens opened by name through StartScreens, and checks that a notch
 * scrolls a list but presses no button and spends no gold. The button test counts clicks with its
 * own listeners and compares the gold before and after; the list test follows the scroll position
 * down and up again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"
#include "game/ui/StartScreens.h"
#include "tests/game/baseroom/BaseRoomWorld.h"

namespace {

// False means that no screen has this name or that the screen itself refused the argument; the
// callers assert on it.
bool OpenScreen(const std::string& name, const std::string& argument) {
    for (const auto& s : StartScreens::All())
        if (s.name == name) return s.open(argument);
    return false;
}

}  // namespace

// The wheel zooms (or scrolls a list); a notch turned over a button, a badge
// or a tab, or ±50 pixels beside one, presses nothing, buys nothing.
TEST(Wheel, ANotchOverAnyButtonOfAnyScreenPressesNothing) {
    roomtest::RoomWorld w("wheel_buttons");
    w.ClearMode1(w.manager->UnlockLv() + 2);
    // With gold in hand a purchase could go through, so an unchanged amount is not just the sign
    // of an empty purse.
    w.user->AddGoldDrop(5000);
    struct Case {
        const char* screen;
        const char* argument;
    };
    for (Case c :
         {Case{"lobby", ""}, Case{"stages", "1"}, Case{"settings", ""}, Case{"baseroom", ""}, Case{"inventory", ""}}) {
        w.ui->LoadUI();
        w.E().Advance(0.5f);
        ASSERT_TRUE(OpenScreen(c.screen, c.argument)) << c.screen;
        w.E().Advance(2.0f);
        int clicks = 0;
        // Hidden buttons get a listener too, so one that appears later during the notches is
        // counted as well.
        for (auto* b : eng::Scene::Current()->FindObjectsOfType<eng::Button>(true)) b->AddListener([&] { ++clicks; });
        const auto reachable = eng::UISystem::Current()->ReachableButtons();
        ASSERT_FALSE(reachable.empty()) << c.screen;
        const int gold = w.user->Gold();
        for (auto* b : reachable) {
            const glm::vec2 at = eng::UISystem::ScreenCentre(*b);
            // Each button gets six notches: on its centre and 50 pixels to either side, in both
            // directions.
            for (float dx : {-50.0f, 0.0f, 50.0f})
                for (float steps : {1.0f, -1.0f}) {
                    w.Input().Wheel(steps, at + glm::vec2(dx, 0));
                    w.E().RunFrames(5);
                }
        }
        w.E().Advance(2.0f);
        EXPECT_EQ(clicks, 0) << c.screen;
        EXPECT_EQ(w.user->Gold(), gold) << c.screen;
    }
}

// As everywhere on the desktop, the wheel scrolls the list under the cursor.
TEST(Wheel, TheWheelScrollsTheStageList) {
    roomtest::RoomWorld w("wheel_scroll");
    w.ui->LoadUI();
    w.E().Advance(0.5f);
    ASSERT_TRUE(OpenScreen("stages", "1"));
    w.E().Advance(1.0f);
    eng::ScrollRect* list = nullptr;
    for (auto* s : eng::Scene::Current()->FindObjectsOfType<eng::ScrollRect>(false))
        if (s->IsActiveAndEnabled()) list = s;
    ASSERT_NE(list, nullptr);
    // The position is 1 at the top and falls on the way down, so scrolling down must lower it.
    ASSERT_GT(list->normalizedPosition().y, 0.99f) << "the list opens at its top";
    auto* rt = list->Owner()->GetComponent<eng::RectTransform>();
    ASSERT_NE(rt, nullptr);
    const glm::vec2 over{270, 480};
    w.Input().Wheel(-2, over);  // toward the player: further down the list
    w.E().RunFrames(5);
    const float down = list->normalizedPosition().y;
    EXPECT_LT(down, 0.99f);
    w.Input().Wheel(1, over);
    w.E().RunFrames(5);
    EXPECT_GT(list->normalizedPosition().y, down) << "and back up";
}
