#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "tools/StageCheck.h"

/// Plays stages side by side without booting a game for each play. For every seed asked
/// for, a process of its own boots the game once (the same boot a fresh play makes) and
/// forks a child per play from it, so each play starts from exactly that booted state and
/// nothing one play leaves behind reaches another.
class StagePool {
public:
    StagePool(std::filesystem::path contentDir, std::filesystem::path dataDir, std::function<void()> beforeStage);
    ~StagePool();
    StagePool(const StagePool&) = delete;
    StagePool& operator=(const StagePool&) = delete;

    /// The runs in the jobs' order, at most workers plays at a time. A play that dies (a crash,
    /// an abort) comes back with problem set.
    std::vector<StageRun> Play(const std::vector<PlayJob>& jobs, int workers);

private:
    struct Booted {
        int pid = -1;
        int fd = -1;  ///< the pool's end: jobs go out, the plays' runs come back
    };
    /// The process holding the game booted under seed, started on first use; nullptr when it cannot start.
    Booted* BootedFor(std::uint32_t seed);
    void Stop(Booted& b);

    std::filesystem::path content_, data_;
    std::function<void()> beforeStage_;
    std::map<std::uint32_t, Booted> booted_;
};
