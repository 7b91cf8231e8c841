#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/FolderLock.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Window.h"
#include "game/base/GameRandom.h"
#include "game/daily/DailyProof.h"
#include "game/top/GameBoot.h"
#include "game/ui/StartScreens.h"
#include "game/ui/UIDailyCard.h"
#include "tools/DailyProver.h"

namespace fs = std::filesystem;

namespace {

fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "rubberhook";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/rubberhook";
    return fs::current_path() / "rubberhook-data";
}

/// A number that is one: "nan" and "inf" parse as doubles but end no run.
const CLI::Validator kFiniteNumber(
    [](std::string& text) -> std::string {
        try {
            size_t used = 0;
            const double v = std::stod(text, &used);
            if (used == text.size() && std::isfinite(v)) return {};
        } catch (const std::exception&) {
        }
        return "wants a finite number, not " + text;
    },
    "FINITE");

// Where the game's content is looked for when --content-dir is not given, in this order.
constexpr const char* kContentEnv = "RH_CONTENT_DIR";

fs::path ProgramFolder(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = fs::weakly_canonical(fs::path(argv0), ec);
    return exe.parent_path();
}

bool HoldsContent(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "Scene/Game.json", ec);
}

std::string ContentLookupHelp() {
    return std::string("Content: --content-dir, else $") + kContentEnv +
           ", else the first of these that holds the game's content:\n"
           "  content/ beside the program (a build tree), " RH_DATA_DIR_RELATIVE
           " from the program's folder (an installed tree, wherever it was moved), " RH_DATA_DIR;
}

/// The content folder the game runs from; empty (with the reason logged) when there is none.
fs::path FindContentDir(const char* argv0) {
    if (const char* env = std::getenv(kContentEnv); env && *env) {
        if (HoldsContent(env)) return env;
        eng::Log::Error("{}={} holds no game content (no Scene/Game.json there)", kContentEnv, env);
        return {};
    }
    const fs::path here = ProgramFolder(argv0);
    const fs::path candidates[] = {here / "content", (here / RH_DATA_DIR_RELATIVE).lexically_normal(),
                                   fs::path(RH_DATA_DIR)};
    for (const fs::path& candidate : candidates)
        if (HoldsContent(candidate)) return candidate;
    std::string looked;
    for (const fs::path& candidate : candidates) looked += (looked.empty() ? "" : ", ") + candidate.string();
    eng::Log::Error("The game's content was not found; looked in {} (--content-dir names it)", looked);
    return {};
}

/// The lobby's child process: proves one day's stage and leaves the proof in the cache folder.
int ProveDaily(const std::string& day, const fs::path& cache, const fs::path& content) {
    const auto date = DailyDate::Parse(day);
    if (!date || cache.empty()) {
        eng::Log::Error("--prove-daily wants a date YYYY-MM-DD and --daily-cache");
        return 2;
    }
    const fs::path scratch = fs::temp_directory_path() / ("rubberhook-daily-" + std::to_string(::getpid()));
    const DailyDay proven = DailyProver(content, scratch).Prove(*date);
    std::error_code ec;
    fs::remove_all(scratch, ec);
    if (!proven.proven) {
        eng::Log::Error("Daily {}: no candidate was proven", day);
        return 1;
    }
    eng::Log::Info("Daily {}: candidate {} in {} launches, {:.2f} s", day, proven.proof.candidate,
                   proven.proof.launches, proven.proof.seconds);
    return proven.proof.Write(cache) ? 0 : 1;
}

/// The start-up shortcuts for content authors and tests, and the lobby's proof of a day.
struct StartShortcuts {
    std::string screen, stage, daily, proveDaily, dailyCache;
};

void AddStartShortcuts(CLI::App& app, StartShortcuts& s) {
    app.add_option("--screen", s.screen, "Open a screen straight after start-up:" + StartScreens::HelpText());
    app.add_option("--stage", s.stage,
                   "Start stage S of mode M straight after start-up (M-S, e.g. 2-1), whatever is unlocked");
    app.add_option("--daily", s.daily, "Open the daily stage of a day (YYYY-MM-DD) straight after start-up");
    // The lobby runs the game's own binary with these to prove a day's stage beside the frame.
    app.add_option("--prove-daily", s.proveDaily)->group("");
    app.add_option("--daily-cache", s.dailyCache)->group("");
}

/// Files the start-up shortcuts the command line asked for; a refusal's exit code, else 0.
int RequestStartScreens(const StartShortcuts& s) {
    const std::string &screen = s.screen, &stage = s.stage, &daily = s.daily;
    if (!screen.empty()) {
        if (std::string error; !StartScreens::Check(screen, &error)) {
            eng::Log::Error("{}", error);
            return 2;
        }
        StartScreens::Request(screen);
    }
    if (!stage.empty()) {
        int mode = 0, stageNo = 0;
        if (std::string error; !StartScreens::ParseStage(stage, mode, stageNo, &error)) {
            eng::Log::Error("{}", error);
            return 2;
        }
        StartScreens::RequestStage(mode, stageNo);
    }
    if (!daily.empty()) {
        const auto date = DailyDate::Parse(daily);
        if (!date) {
            eng::Log::Error("--daily wants a date YYYY-MM-DD, for example 2027-01-31 (got \"{}\")", daily);
            return 2;
        }
        StartScreens::RequestDaily(date->ToNumber());
    }
    return 0;
}

/// Refuses empty names, a size that is not WxH, a screenshot with nothing to end the run and a
/// script that does not load; a refusal's exit code, else 0.
int CheckRequests(const CLI::App& app, const std::string& size, double seconds, eng::WindowOptions& window) {
    // An empty folder or file name is a mistake, not a wish for the default.
    for (const char* option : {"--data-dir", "--screenshot", "--record", "--content-dir"}) {
        const CLI::Option* given = app.get_option(option);
        if (given->count() > 0 && given->as<std::string>().empty()) {
            eng::Log::Error("{} wants a name, not an empty text", option);
            return 2;
        }
    }
    if (!size.empty() && !eng::ParseSize(size, window.width, window.height)) {
        eng::Log::Error("--size wants WxH, for example 540x960");
        return 2;
    }
    window.sizeGiven = !size.empty();
    // Offscreen nothing quits but a script, so "the last frame" needs something that ends the run.
    if (!window.screenshot.empty() && window.screenshotAt < 0 && seconds <= 0 && window.script.empty()) {
        eng::Log::Error("--screenshot needs --screenshot-at T, --seconds N or a --script to say when to take it");
        return 2;
    }
    if (std::string error; !window.script.empty() && !eng::InputScript::Load(window.script, &error)) {
        eng::Log::Error("Script {} refused, {}", window.script.string(), error);
        return 2;
    }
    return 0;
}

/// The game's chance: as given, else a script's seed line (1 without one), else a new one for a
/// recording, since it replays only with the chance it was played with; 0 leaves it as it is.
std::uint32_t ChooseSeed(std::uint32_t seed, const eng::WindowOptions& window) {
    if (seed == 0 && !window.script.empty())
        if (auto script = eng::InputScript::Load(window.script, nullptr)) seed = script->Seed();
    if (seed == 0 && !window.script.empty()) seed = 1;
    if (seed == 0 && !window.record.empty()) seed = std::random_device{}() | 1u;
    return seed;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Rubberhook: launch your fist, steer it, knock every enemy out."};
    app.footer(
        "Keys: arrows or WASD aim and steer, Space or Return launches, Escape goes back (pauses a stage),\n"
        "P pauses, M switches sound, Tab/Shift+Tab and Return work the buttons, F11 or Alt+Return toggle fullscreen.\n"
        "A game controller: left stick aims and steers, A launches and confirms, B is back, Start pauses.\n\n" +
        ContentLookupHelp());
    app.set_version_flag("--version", std::string("rubberhook ") + eng::Application::Version(),
                         "Print the version and exit");
    bool headless = false;
    double seconds = 0;
    std::string dataDir, contentDir;
    app.add_flag("--headless", headless, "Run without a window (tests, servers)");
    app.add_option("--seconds", seconds, "Stop after this many seconds of game time (headless: 0 runs until quit)")
        ->check(kFiniteNumber & CLI::NonNegativeNumber);
    app.add_option("--data-dir", dataDir, "Folder for the settings store and analytics")->capture_default_str();
    app.add_option("--content-dir", contentDir, "Folder of the game's content (default: see Content below)")
        ->check(CLI::ExistingDirectory);
    eng::WindowOptions window;
    std::string size;
    app.add_flag("--fullscreen", window.fullscreen, "Fill the screen");
    app.add_option(
        "--size", size,
        "Window size WxH in pixels (default: the last size, or 85 % of the screen's height; headless 540x960)");
    app.add_option("--screenshot", window.screenshot,
                   "Run offscreen and write a PNG of the last frame (or of --screenshot-at)");
    app.add_option("--screenshot-at", window.screenshotAt, "Game seconds at which --screenshot is taken")
        ->check(kFiniteNumber & CLI::NonNegativeNumber);
    app.add_option("--script", window.script,
                   "Scripted input: one command a line (tap, drag, path, key NAME SECONDS, seed, screenshot, quit)")
        ->check(CLI::ExistingFile);
    std::uint32_t seed = 0;
    app.add_option("--seed", seed,
                   "Seed of the game's chance (a scripted run uses its seed line, else 1; a recorded one a new seed)");
    app.add_option("--record", window.record,
                   "Write the play (taps, drags and paths, keys, the seed) as a script that --script replays");
    StartShortcuts shortcuts;
    AddStartShortcuts(app, shortcuts);
    CLI11_PARSE(app, argc, argv);
    if (!shortcuts.proveDaily.empty())
        return ProveDaily(shortcuts.proveDaily, shortcuts.dailyCache,
                          contentDir.empty() ? FindContentDir(argv[0]) : fs::path(contentDir));
    if (const int refused = RequestStartScreens(shortcuts)) return refused;
    window.seconds = seconds;
    // A screenshot is taken offscreen, with no display needed.
    if (!window.screenshot.empty()) headless = true;
    if (const int refused = CheckRequests(app, size, seconds, window)) return refused;

    eng::EngineConfig config;
    config.headless = headless;
    config.dataDir = dataDir.empty() ? DefaultDataDir() : fs::path(dataDir);
    config.contentDir = contentDir.empty() ? FindContentDir(argv[0]) : fs::path(contentDir);
    if (config.contentDir.empty()) return 1;
    if (std::error_code ec; fs::exists(config.dataDir, ec) && !fs::is_directory(config.dataDir, ec)) {
        eng::Log::Error("The data folder {} is a file, not a folder; nothing was changed", config.dataDir.string());
        return 2;
    }
    if (headless) config.realClock = eng::OffscreenClock();  // same frames every run
    window.seed = ChooseSeed(seed, window);
    if (window.seed != 0) GameRandom::Seed(window.seed);

    UIDailyCard::Prover() = eng::ChildProcess::SelfPath();
    UIDailyCard::WaitForProof() = headless;
    // One copy of the game per data folder: two would write over each other's progress.
    // The lock goes with the process, so a copy that was killed leaves nothing that blocks.
    std::error_code ec;
    fs::create_directories(config.dataDir, ec);
    eng::FolderLock lock(config.dataDir / "rubberhook.lock");
    if (lock.Busy()) {
        eng::Log::Error("Another copy of Rubberhook is using the data folder {}; close it or pass another --data-dir",
                        config.dataDir.string());
        return 3;
    }

    eng::Engine engine(config);
    eng::Log::Info("Rubberhook: content {}, data {}", config.contentDir.string(), config.dataDir.string());
    if (!BootGame(engine)) return 1;

    const int rc = headless ? eng::RunOffscreen(engine, window) : eng::RunWindow(engine, window);
    engine.ApplicationQuit();
    return StartupFailed() ? 1 : rc;
}
