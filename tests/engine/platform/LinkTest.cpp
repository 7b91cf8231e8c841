/*
 * Checks three small platform settings against expected values: which addresses may be opened,
 * whether the network counts as reachable, and the safe area of the screen. Their state is static
 * and outlives a test, so the network and screen tests reset it before and after.
 */
#include <gtest/gtest.h>

#include "engine/platform/Link.h"
#include "engine/platform/Network.h"
#include "engine/platform/Screen.h"

TEST(Link, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.org/game", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"--version", false},
        {"", false},
    };
    // Set before the first Open, since the table also holds addresses that are allowed. Open must
    // give the same answer as IsAllowed for every row.
    eng::Link::SetDryRun(true);
    for (const auto& c : cases) {
        EXPECT_EQ(eng::Link::IsAllowed(c.url), c.allowed) << c.url;
        EXPECT_EQ(eng::Link::Open(c.url), c.allowed) << c.url;
    }
}

TEST(Network, ReachabilityIsASettingTestsCanTurnOff) {
    eng::Network::Reset();
    eng::Network::SetReachable(false);
    EXPECT_FALSE(eng::Network::IsReachable());
    eng::Network::SetReachable(true);
    EXPECT_TRUE(eng::Network::IsReachable());
    eng::Network::Reset();
}

TEST(Screen, SafeAreaIsTheWholeScreenUnlessSet) {
    eng::Screen::Reset();
    EXPECT_EQ(eng::Screen::safeArea(), (eng::Rect{0, 0, 540, 960}));
    eng::Screen::SetSafeArea(eng::Rect{0, 40, 540, 880});
    EXPECT_EQ(eng::Screen::safeArea().y, 40);
    eng::Screen::Reset();
}
