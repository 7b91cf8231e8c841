#pragma once
#include <filesystem>
#include <string>
#include <vector>

/// One launch of a scripted play: the aim, and optionally one turn of the
/// joystick a while into the flight.
struct LaunchPlan {
    float angle = 270;      ///< degrees, 0 up, 90 left, 270 right
    float steerAfter = -1;  ///< seconds into the flight; below 0: no steering
    float steerAngle = 0;
};

struct StageRun {
    bool placed = false;  ///< the stage template loaded and play opened
    bool cleared = false;
    bool failed = false;
    int rating = -1;  ///< launches left at the clear
    int enemies = 0;
    int enemiesDead = 0;
    float damage = 0;                  ///< hit points taken from enemies still alive
    int launches = 0;                  ///< launches actually made
    float seconds = 0;                 ///< game seconds simulated
    std::string problem;               ///< why the stage could not be played
    unsigned long long stateHash = 0;  ///< every body's pose at the end, for determinism checks
};

/// Plays stages headless from a fresh start, the same way every time.
class StageSandbox {
public:
    StageSandbox(std::filesystem::path contentDir, std::filesystem::path dataDir);
    StageRun Play(int mode, int stage, const std::vector<LaunchPlan>& plan) const;

private:
    std::filesystem::path content_, data_;
};

/// Searches launches that clear the stage; the best run found, with its plan.
struct StageSearch {
    StageRun best;
    std::vector<LaunchPlan> plan;
};
StageSearch SearchClear(const StageSandbox& sandbox, int mode, int stage, int launches = 3);
