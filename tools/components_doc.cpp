// Writes the component reference (docs/COMPONENTS.md) from the registered
// components' field descriptions: `rh_components_doc [file]`, or to stdout.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/log/LogCapture.h"
#include "engine/runtime/Engine.h"
#include "game/top/GameComponents.h"
#include "tools/ComponentsDoc.h"

int main(int argc, char** argv) {
    eng::LogCapture quiet(false);
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.contentDir = RH_CONTENT_DIR;
    cfg.dataDir = std::filesystem::temp_directory_path() / "rh-components-doc";
    eng::Engine engine(cfg);  // registers the engine's components
    RegisterGameComponents();
    const std::string text = ComponentsReference(RH_SOURCE_DIR);
    if (argc < 2) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "rh_components_doc: %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
