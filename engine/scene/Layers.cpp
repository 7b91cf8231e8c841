/*
 * Keeps one process-wide table of 32 layer names, where an empty string marks an unnamed slot.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace eng {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed slot, 3 in the built-in table.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? Names()[static_cast<size_t>(layer)] : std::string();
}

void Layers::SetNames(const std::vector<std::string>& names) {
    // Empty entries keep the current name and those past slot 31 are ignored.
    for (size_t i = 0; i < names.size() && i < kCount; ++i)
        if (!names[i].empty()) Names()[i] = names[i];
}

void Layers::Reset() {
    // Cleared first because SetNames cannot blank a slot.
    for (auto& n : Names()) n.clear();
    Names()[0] = "Default";
    Names()[1] = "TransparentFX";
    Names()[2] = "Ignore Raycast";
    Names()[4] = "Water";
    Names()[5] = "UI";
}

}  // namespace eng
