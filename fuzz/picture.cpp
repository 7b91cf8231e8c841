// The picture loaders: PNG bytes, or a vector drawing's JSON, loaded as a
// sprite is (picture, pixels per unit, pivot). The first byte picks which.
#include <fstream>
#include <memory>

#include "engine/content/Resources.h"
#include "engine/render/Sprite.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::Resources* resources = [] {
        fuzz::QuietLog();
        std::filesystem::create_directories(fuzz::ScratchDir() / "Image");
        return new eng::Resources(fuzz::ScratchDir());
    }();
    if (size < 1) return 0;
    std::error_code ec;
    std::filesystem::remove(fuzz::ScratchDir() / "Image/p.png", ec);
    std::filesystem::remove(fuzz::ScratchDir() / "Image/p.json", ec);
    const auto file = fuzz::ScratchDir() / (data[0] & 1 ? "Image/p.png" : "Image/p.json");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    // As the game loads it; dropped at once so the next input is read anew.
    { auto sprite = resources->Load<eng::Sprite>("Image/p"); }
    resources->UnloadUnusedAssets();
    return 0;
}
