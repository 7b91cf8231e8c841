/*
 * Runs FillIn over captions and checks that {} and {0} take the value wherever they occur, while
 * {1}, {:d} and lone braces stay as written; in {{}} the inner pair alone is replaced.
 */
#include <gtest/gtest.h>

#include "game/base/TextFill.h"

TEST(TextFill, FillsEveryBlankAndLeavesOtherBracesAlone) {
    struct Case {
        const char* caption;
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {"Reward in {}", "5", "Reward in 5"},
        {"CLEAR 1-{0}", "10", "CLEAR 1-10"},
        {"{0} and {} again {0}", "x", "x and x again x"},
        {"Now: {", "Granted", "Now: {"},  // an author's typo shows, it does not throw
        {"{1} {:d} }{", "7", "{1} {:d} }{"},
        {"no blank", "7", "no blank"},
        {"{}", "", ""},
        {"{{}}", "v", "{v}"},
    };
    for (const auto& c : cases) EXPECT_EQ(FillIn(c.caption, c.value), c.shown) << c.caption;
}
