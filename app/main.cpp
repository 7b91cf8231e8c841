#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/core/GameBoot.h"

namespace fs = std::filesystem;

namespace {

fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "rubberhook";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/rubberhook";
    return fs::current_path() / "rubberhook-data";
}

fs::path DefaultContentDir(const char* argv0) {
    // Installed next to the binary first, then the source tree it was built from.
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    for (const fs::path& candidate : {exe.parent_path() / "content", exe.parent_path().parent_path() / "content",
                                      fs::path(RH_CONTENT_DIR)})
        if (fs::is_regular_file(candidate / "Scene/Game.json", ec)) return candidate;
    return fs::path(RH_CONTENT_DIR);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Rubberhook: launch your fist, steer it, knock every enemy out."};
    bool headless = false;
    double seconds = 0;
    std::string dataDir, contentDir;
    app.add_flag("--headless", headless, "Run without a window (tests, servers)");
    app.add_option("--seconds", seconds, "Stop after this many seconds of game time (headless: 0 runs until quit)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", dataDir, "Folder for the settings store and analytics")->capture_default_str();
    app.add_option("--content-dir", contentDir, "Folder of the game's content")->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    eng::EngineConfig config;
    config.headless = headless;
    config.dataDir = dataDir.empty() ? DefaultDataDir() : fs::path(dataDir);
    config.contentDir = contentDir.empty() ? DefaultContentDir(argv[0]) : fs::path(contentDir);

    if (!headless) {
        eng::Log::Error("The window is not built yet; run with --headless");
        return 2;
    }

    eng::Engine engine(config);
    eng::Log::Info("Rubberhook: content {}, data {}", config.contentDir.string(), config.dataDir.string());
    if (!BootGame(engine)) return 1;

    const int frames = seconds > 0 ? static_cast<int>(seconds / eng::Engine::kHeadlessFrame + 0.5) : -1;
    for (int i = 0; (frames < 0 || i < frames) && !engine.QuitRequested(); ++i) engine.Frame(eng::Engine::kHeadlessFrame);
    engine.ApplicationQuit();
    return StartupFailed() ? 1 : 0;
}
