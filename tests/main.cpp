/*
 * Runs the tests with a listener that collects the engine's log per test and prints it to stderr
 * when the test fails.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace {
/// Keeps each test's log lines and prints them only when the test fails
/// (RH_TEST_LOG=1 prints them all as they come).
class LogOnFailure : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        lines_.clear();
        eng::Log::SetSink([this](const eng::LogLine& l) {
            lines_.push_back(l.text);
            if (echo_) std::fprintf(stderr, "%s\n", l.text.c_str());
        });
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        // With echo on, the lines were printed as they came, so they are not repeated.
        if (info.result()->Failed() && !echo_) {
            std::fprintf(stderr, "--- log of %s.%s ---\n", info.test_suite_name(), info.name());
            for (const auto& l : lines_) std::fprintf(stderr, "%s\n", l.c_str());
        }
        // The sink holds this listener and its lines, so it is taken off until the next test
        // starts.
        eng::Log::SetSink(nullptr);
    }

private:
    std::vector<std::string> lines_;
    bool echo_ = std::getenv("RH_TEST_LOG") != nullptr;
};
}  // namespace

// The listener is made with new because googletest's list takes ownership and deletes it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LogOnFailure);
    return RUN_ALL_TESTS();
}
