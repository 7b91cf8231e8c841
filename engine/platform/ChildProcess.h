#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

/// A short helper process of the game (its own binary, say), run beside the
/// frame: started once, asked each frame whether it has finished. Its output
/// goes to a log file or nowhere. One still running when this goes away is
/// stopped, so quitting the game leaves none behind.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// The running program's own file.
    static std::filesystem::path SelfPath();

    /// Starts program with the arguments (no shell: they reach it as they are). False when it
    /// could not start; log, when given, receives its output.
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& log = {});
    bool Running();
    /// Waits for the end; the exit code (-1 when it was never started or did not exit normally).
    int Wait();
    /// Waits at most this many seconds; whether it has finished (its code is then ExitCode()).
    bool WaitFor(double seconds);
    /// The exit code once it has finished, else -1.
    int ExitCode() const { return exitCode_; }
    bool Started() const { return pid_ > 0 || finished_; }
    /// Asks it to end, and ends it outright when it has not within a second: quitting the game
    /// never waits on a helper that hangs or ignores the request.
    void Stop();

private:
    void Reap(int status);
    int pid_ = -1;
    bool finished_ = false;
    int exitCode_ = -1;
};

}  // namespace eng
