/*
 * Starts one child at a time with posix_spawn and tracks it by pid_, which is above zero only
 * while a child is still to be collected. Running() polls without blocking, Wait() blocks, and
 * both hand the status to Reap(), which records the exit code. WaitFor() and Stop() are built on
 * Running().
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/log/Log.h"

extern char** environ;

namespace eng {

ChildProcess::~ChildProcess() {
    Stop();
}

std::filesystem::path ChildProcess::SelfPath() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

bool ChildProcess::Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& log) {
    // One object follows one child, so an earlier one is ended before its pid_ is overwritten.
    Stop();
    finished_ = false;
    exitCode_ = -1;
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must not grow or change until the spawn
    // returns.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = log.empty() ? std::string("/dev/null") : log.string();
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after the open of stdout, so both streams share one file and one write position.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns the error number itself.
    if (rc != 0) {
        Log::Error("ChildProcess: {} could not start (error {})", program.string(), rc);
        pid_ = -1;
        return false;
    }
    pid_ = pid;
    return true;
}

void ChildProcess::Reap(int status) {
    pid_ = -1;
    finished_ = true;
    // A child ended by a signal has no exit code and reads as -1.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    if (done == pid_)
        Reap(status);
    else {
        // waitpid failed, so there is no status to read: the child counts as finished and
        // exitCode_ stays -1.
        pid_ = -1;
        finished_ = true;
    }
    return false;
}

int ChildProcess::Wait() {
    if (pid_ > 0) {
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_)
            Reap(status);
        else
            pid_ = -1;
    }
    return exitCode_;
}

bool ChildProcess::WaitFor(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    // Polled: a child has no descriptor to wait on with a time limit, and a few
    // milliseconds late is nothing beside what it takes to prove a day.
    while (Running()) {
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void ChildProcess::Stop() {
    // Running() also collects a child that has already ended, so no signal goes to a finished pid.
    if (pid_ <= 0 || !Running()) return;
    kill(pid_, SIGTERM);
    if (WaitFor(1.0)) return;
    Log::Warning("ChildProcess: {} did not end when asked; it is ended outright", pid_);
    kill(pid_, SIGKILL);
    // SIGKILL cannot be ignored; this wait collects the child.
    Wait();
}

}  // namespace eng
