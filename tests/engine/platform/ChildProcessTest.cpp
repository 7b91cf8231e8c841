#include <gtest/gtest.h>

#include <chrono>

#include "engine/log/LogCapture.h"
#include "engine/platform/ChildProcess.h"

namespace {
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}
}  // namespace

// A helper that outlives the wait is reported as unfinished and keeps running; one that
// ignores the request to end is ended all the same, so quitting never hangs on it.
TEST(ChildProcess, AWaitWithALimitReturnsAndStopEndsAChildThatIgnoresTheRequest) {
    eng::LogCapture quiet;
    struct Case {
        const char* name;
        const char* script;
    } cases[] = {
        {"sleeps", "sleep 30"},
        {"ignores the request to end", "trap '' TERM; sleep 30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ChildProcess child;
        ASSERT_TRUE(child.Start("/bin/sh", {"-c", c.script}));
        auto t0 = Clock::now();
        EXPECT_FALSE(child.WaitFor(0.2));
        EXPECT_TRUE(child.Running());
        EXPECT_LT(SecondsSince(t0), 5.0);
        t0 = Clock::now();
        child.Stop();
        EXPECT_FALSE(child.Running());
        EXPECT_LT(SecondsSince(t0), 5.0) << "stopped, not waited for";
    }
}

TEST(ChildProcess, AWaitWithALimitGivesTheExitCodeOfAChildThatEnds) {
    eng::ChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "exit 3"}));
    EXPECT_TRUE(child.WaitFor(10));
    EXPECT_EQ(child.ExitCode(), 3);
}
