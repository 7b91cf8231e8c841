/*
 * Drives coroutine routines on a test engine and checks at which moment a wait lets them go on.
 * The routines of Runner push a text into steps at the points they reach, so the contents and
 * order of that list show how far a routine got. A test starts one with StartRoutine, moves the
 * engine on with Advance or RunFrames, and then compares steps or asks the handle whether it still
 * runs. The fixture gives a test its own engine and one runner on an active object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {

/// A component whose routines write what they reach into a list.
class Runner : public Component {
    RH_COMPONENT(Runner)
public:
    std::vector<std::string> steps;

    Routine Seconds(float s) {
        steps.push_back("begin");
        co_await WaitSeconds(s);
        steps.push_back("after");
    }
    Routine RealSeconds(float s) {
        co_await WaitRealSeconds(s);
        steps.push_back("real");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            // The number is read after the wait, so it names the frame in which the routine
            // resumed, not the one in which it began to wait.
            steps.push_back("frame " + std::to_string(Time::FrameCount()));
        }
    }
    // The flag comes as a pointer so that a change made by the test after the start is seen when
    // the condition is checked. The bool must outlive the wait.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        steps.push_back("condition");
    }
    Routine EndOfFrame() {
        co_await WaitEndOfFrame{};
        steps.push_back("end of frame");
    }
    Routine Child() {
        steps.push_back("child begin");
        co_await WaitSeconds(0.1f);
        steps.push_back("child end");
    }
    Routine Parent() {
        steps.push_back("parent begin");
        co_await Child();
        steps.push_back("parent end");
    }
    Routine WaitOn(RoutineHandle h) {
        co_await h;
        steps.push_back("other finished");
    }
    Routine DestroySelfLater() {
        co_await NextFrame{};
        // The object that carries this routine goes away while the routine itself is running. From
        // here on the body must not touch the component; the last wait only gives it one more
        // point at which to be suspended.
        Owner()->GetScene()->DestroyImmediate(Owner());
        co_await NextFrame{};
    }
    void LateUpdate() override {
        if (recordLate) steps.push_back("late update");
    }
    // Off by default, so that the lists of the other tests hold only what their routines wrote.
    bool recordLate = false;
};

struct RoutineFixture : ::testing::Test {
    test::TestEngine te{"routine"};
    Runner* runner = nullptr;
    void SetUp() override { runner = te->GetScene().CreateObject("runner")->AddComponent<Runner>(); }
};

}  // namespace

TEST_F(RoutineFixture, RunsAtOnceUpToItsFirstWait) {
    runner->StartRoutine(runner->Seconds(1.0f));
    EXPECT_EQ(runner->steps, std::vector<std::string>{"begin"});
}

TEST_F(RoutineFixture, WaitSecondsCountsGameTimeAndTheTimeScale) {
    runner->StartRoutine(runner->Seconds(0.5f));
    te->Advance(0.45f);
    EXPECT_EQ(runner->steps.size(), 1u);
    // 0.45 + 0.1 makes 0.55 game seconds, past the 0.5 waited for.
    te->Advance(0.1f);
    EXPECT_EQ(runner->steps.back(), "after");

    runner->steps.clear();
    Time::SetTimeScale(0.5f);
    runner->StartRoutine(runner->Seconds(0.5f));
    te->Advance(0.9f);  // only 0.45 game seconds
    EXPECT_EQ(runner->steps.size(), 1u);
    // At half speed 0.2 seconds add 0.1 game seconds: 0.45 + 0.1 = 0.55, and the wait is over.
    te->Advance(0.2f);
    EXPECT_EQ(runner->steps.back(), "after");
}

TEST_F(RoutineFixture, WaitRealSecondsFollowsTheClockNotTheFrames) {
    runner->StartRoutine(runner->RealSeconds(0.2f));
    // Thirty frames pass while realNow stands still, so frames alone must not end the wait.
    te->RunFrames(30);
    EXPECT_TRUE(runner->steps.empty());
    te.realNow = 0.25;
    te->RunFrames(1);
    EXPECT_EQ(runner->steps, std::vector<std::string>{"real"});
}

TEST_F(RoutineFixture, NextFrameResumesOncePerFrameAndNeverInTheSameFrame) {
    te->RunFrames(1);
    runner->StartRoutine(runner->Frames(3));
    EXPECT_TRUE(runner->steps.empty());
    te->RunFrames(3);
    // One frame ran before the start, so the three waits end in frames 2, 3 and 4, one in each.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"frame 2", "frame 3", "frame 4"}));
}

TEST_F(RoutineFixture, WaitUntilResumesInTheFrameTheConditionHolds) {
    bool flag = false;
    runner->StartRoutine(runner->Until(&flag));
    te->RunFrames(5);
    EXPECT_TRUE(runner->steps.empty());
    flag = true;
    te->RunFrames(1);
    EXPECT_EQ(runner->steps, std::vector<std::string>{"condition"});
}

TEST_F(RoutineFixture, EndOfFrameComesAfterLateUpdateOfTheSameFrame) {
    runner->recordLate = true;
    runner->StartRoutine(runner->EndOfFrame());
    te->RunFrames(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"late update", "end of frame"}));
}

TEST_F(RoutineFixture, AwaitingARoutineWaitsForItsEnd) {
    runner->StartRoutine(runner->Parent());
    // The start runs through the parent and on into the child, up to the child's first wait,
    // before StartRoutine returns.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"parent begin", "child begin"}));
    te->Advance(0.2f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));

    runner->steps.clear();
    // The second form of waiting: the routine waited for was started on its own and is known only
    // by its handle.
    auto h = runner->StartRoutine(runner->Seconds(0.1f));
    runner->StartRoutine(runner->WaitOn(h));
    te->Advance(0.2f);
    EXPECT_EQ(runner->steps.back(), "other finished");
}

TEST_F(RoutineFixture, StopsWhenItsObjectIsDeactivatedOrByHand) {
    auto h = runner->StartRoutine(runner->Seconds(0.1f));
    runner->Owner()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Bringing the object back must not revive the routine: 0.3 seconds are well past its 0.1, yet
    // "after" is missing.
    runner->Owner()->SetActive(true);
    te->Advance(0.3f);
    EXPECT_EQ(runner->steps, std::vector<std::string>{"begin"});

    runner->steps.clear();
    auto a = runner->StartRoutine(runner->Seconds(0.1f));
    auto b = runner->StartRoutine(runner->Seconds(0.1f));
    runner->StopRoutine(a);
    EXPECT_TRUE(b.IsRunning());
    runner->StopAllRoutines();
    EXPECT_FALSE(b.IsRunning());
    te->Advance(0.3f);
    // Two starts left two "begin" entries; an "after" would mean that a stopped routine had been
    // resumed.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin", "begin"}));
}

TEST_F(RoutineFixture, ParentObjectDeactivationStopsRoutinesOfChildren) {
    auto* parent = te->GetScene().CreateObject("parent");
    runner->Owner()->SetParent(parent);
    auto h = runner->StartRoutine(runner->Seconds(0.1f));
    // Only the parent is switched off; the runner's object keeps its own flag, so the stop has to
    // come down through the hierarchy.
    parent->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineFixture, ARoutineMayDestroyItsOwnObject) {
    auto h = runner->StartRoutine(runner->DestroySelfLater());
    te->RunFrames(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(te->GetScene().Find("runner"), nullptr);
    // The scheduler must hold no entry for a routine whose object is gone.
    EXPECT_EQ(te->Routines().Count(), 0u);
}

TEST_F(RoutineFixture, AnInactiveObjectStartsNoRoutine) {
    LogCapture log;
    runner->Owner()->SetActive(false);
    auto h = runner->StartRoutine(runner->Seconds(0.1f));
    EXPECT_FALSE(h.IsRunning());
    // Not even the part before the first wait has run, or "begin" would be in the list.
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_TRUE(log.Contains("inactive"));
}
