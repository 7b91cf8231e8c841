/*
 * Silences the log for fuzz runs and gives each process a scratch folder, made on first use.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/log/Log.h"

namespace fuzz {

void QuietLog() {
    const char* show = std::getenv("RH_FUZZ_LOG");
    if (show && std::string(show) == "1") return;
    eng::Log::SetSink([](const eng::LogLine&) {});
}

namespace {
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
        dir = base / ("rh-fuzz-" + std::to_string(::getpid()));
        // Process ids get reused, so a folder left by a killed run is cleared first.
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir, ec);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
}  // namespace

const std::filesystem::path& ScratchDir() {
    // Built on the first call; its destructor deletes the folder at normal exit.
    static Scratch scratch;
    return scratch.dir;
}

}  // namespace fuzz
