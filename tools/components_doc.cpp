// Writes the component reference (docs/COMPONENTS.md) from the registered
// components' field descriptions: `rh_components_doc [file]`, or to stdout.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/log/LogCapture.h"
#include "engine/runtime/Engine.h"
#include "game/top/GameComponents.h"
#include "tools/ComponentsDoc.h"

int main(int argc, char** argv) {
    // An option is not a file name: "--help" once became a file of that name.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fputs("usage: rh_components_doc [file]  (writes the component reference to the file, or to stdout)\n",
                   argc == 2 && std::string_view(argv[1]) == "--help" ? stdout : stderr);
        return argc == 2 && std::string_view(argv[1]) == "--help" ? 0 : 2;
    }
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
