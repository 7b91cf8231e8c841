#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace eng {
class Joystick;
}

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

class Stage;
class StageManager;
class GameManager;
namespace eng {
class Engine;
}

/// One stage opened headless from a fresh start, for a script or a test to
/// drive frame by frame.
class StageSession {
public:
    /// fresh: the data folder is emptied first (else the save in it goes on). memoryStore: the
    /// settings store is kept in memory, not in the data folder (plays forked from one start).
    StageSession(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                 std::uint32_t seed = kDefaultSeed, bool fresh = true, bool memoryStore = false);
    ~StageSession();
    static constexpr std::uint32_t kDefaultSeed = 12345;
    StageSession(const StageSession&) = delete;
    StageSession& operator=(const StageSession&) = delete;

    /// Starts the game and waits until start-up has finished; false (with problem set) when it does not.
    bool Boot();
    /// Opens a stage on a booted game and waits until play opens; false (with problem set) when it cannot.
    bool OpenStage(int mode, int stage);
    /// Boot and OpenStage.
    bool Open(int mode, int stage) { return Boot() && OpenStage(mode, stage); }
    void Frame();
    /// Runs frames until cond holds or the game seconds run out; whether it held.
    bool Until(const std::function<bool()>& cond, float seconds);
    void Wait(float seconds) {
        Until([] { return false; }, seconds);
    }
    /// Holds the joystick in a direction (degrees, 0 up, 90 left) or lets it go.
    void Hold(float degrees);
    void Release();
    /// Launches toward the angle; false when no flight started.
    bool Launch(float degrees);
    /// Flies the current launch to its end, turning once when asked.
    void Fly(const LaunchPlan& launch);

    eng::Engine& GetEngine() { return *engine_; }
    Stage* GetStage() const;
    std::string problem;
    /// When set, a picture of the game every shotEvery game seconds goes there (to look at a run).
    std::filesystem::path shotDir;
    float shotEvery = 0.25f;
    /// Runs once start-up has finished, before the stage opens (to equip a character or a punch, say).
    std::function<void()> beforeStage;

private:
    void MaybeShoot();
    std::unique_ptr<eng::Engine> engine_;
    float nextShot_ = 0;
    double clock_ = 0;
    eng::Ref<eng::Joystick> stick_;  ///< gone with the play screen when a tap leaves it
};

/// Plays a plan on a booted session (StageSession::Boot): opens the stage, makes the launches,
/// waits for the result. The session is spent: it holds the end of this play.
StageRun PlayBooted(StageSession& booted, int mode, int stage, const std::vector<LaunchPlan>& plan);

/// One play for StageSandbox::PlayMany.
struct PlayJob {
    int mode = 1;
    int stage = 1;
    std::vector<LaunchPlan> plan;
    std::uint32_t seed = StageSession::kDefaultSeed;
};

class StagePool;

/// Plays stages headless from a fresh start, the same way every time.
class StageSandbox {
public:
    StageSandbox(std::filesystem::path contentDir, std::filesystem::path dataDir);
    ~StageSandbox();
    StageSandbox(StageSandbox&&) noexcept;
    StageSandbox& operator=(StageSandbox&&) noexcept;

    StageRun Play(int mode, int stage, const std::vector<LaunchPlan>& plan) const;
    /// The plays' runs, in the jobs' order. With workers above 0 they run side by side.
    std::vector<StageRun> PlayMany(const std::vector<PlayJob>& jobs) const;
    /// The game's chance (faces, blast throws, shakes) is seeded with this, so a plan
    /// can be tried under several and shown not to hang on one lucky roll.
    std::uint32_t seed = StageSession::kDefaultSeed;
    /// Passed on to each session (see StageSession::beforeStage). With workers it runs once per
    /// seed in the booted game's process, so what it captures by reference stays unchanged here.
    std::function<void()> beforeStage;
    /// 0: every play boots a game of its own in this process. N: the game is booted once per seed
    /// in a process of its own and every play forks from it, N plays at a time; the runs are the
    /// same as those of fresh boots.
    int workers = 0;

private:
    std::filesystem::path content_, data_;
    mutable std::unique_ptr<StagePool> pool_;
};

/// Searches launches that clear the stage; the best run found, with its plan.
struct StageSearch {
    StageRun best;
    std::vector<LaunchPlan> plan;
};
/// The stages of the stage table in mode and stage order, read from a content folder; empty
/// (with the reason in error) when the tables do not load.
/// groups, when given, gets each stage's group number.
std::vector<std::pair<int, int>> TableStages(const std::filesystem::path& contentDir, std::string* error = nullptr,
                                             std::vector<int>* groups = nullptr);
/// Reads a plan written as the stored plans are ("300~240@50 270"); empty when it does not parse.
std::vector<LaunchPlan> ParsePlan(const std::string& text);
std::string FormatPlan(const std::vector<LaunchPlan>& plan);
/// The stored plan of a stage, or nullptr.
const char* StoredPlanOf(int mode, int stage);
/// Plays the stage in an open session with its stored plan, the clear's gold
/// landed after; whether it cleared.
bool PlayStoredPlan(StageSession& s, int mode, int stageNo);

StageSearch SearchClear(const StageSandbox& sandbox, int mode, int stage, int launches = 3);
