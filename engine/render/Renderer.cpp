/*
 * Keeps the list of enabled renderers that cameras walk, and the materials each renderer draws
 * with. The assets in materials are taken into live_ on first use, and own_ marks by slot which of
 * them are private copies; the two lists must stay equally long.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
}  // namespace

void Renderer::Describe(Fields& f) {
    f("sortingOrder", sortingOrder);
    f("materials", materials);
}

void Renderer::OnEnable() {
    Registry().push_back(this);
}
void Renderer::OnDisable() {
    std::erase(Registry(), this);
}
Renderer::~Renderer() {
    // Covers a renderer destroyed without OnDisable, which would leave a dangling pointer in the
    // list.
    std::erase(Registry(), this);
}
const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

void Renderer::ResolveMaterials() const {
    if (resolved_ && live_.size() >= materials.size()) return;
    const size_t old = live_.size();
    live_.resize(std::max(live_.size(), materials.size()));
    own_.resize(live_.size(), 0);
    // Only slots past the old end are filled, so one already changed by GetMaterial or
    // SetSharedMaterial is kept. With one live slot and three materials, slots 1 and 2 are filled.
    for (size_t i = old; i < materials.size(); ++i) live_[i] = materials[i].Shared();
    resolved_ = true;
}

int Renderer::MaterialCount() const {
    ResolveMaterials();
    return static_cast<int>(live_.size());
}

Material* Renderer::SharedMaterial(int slot) const {
    ResolveMaterials();
    if (slot < 0 || static_cast<size_t>(slot) >= live_.size()) return nullptr;
    return live_[static_cast<size_t>(slot)].get();
}

Material* Renderer::GetMaterial(int slot) {
    ResolveMaterials();
    if (slot < 0) return nullptr;
    const auto i = static_cast<size_t>(slot);
    if (i >= live_.size()) {
        live_.resize(i + 1);
        own_.resize(i + 1, 0);
    }
    if (!own_[i]) {
        live_[i] = live_[i] ? live_[i]->Clone() : std::make_shared<Material>();
        own_[i] = 1;
    }
    return live_[i].get();
}

void Renderer::SetSharedMaterial(int slot, std::shared_ptr<Material> material) {
    ResolveMaterials();
    if (slot < 0) return;
    const auto i = static_cast<size_t>(slot);
    if (i >= live_.size()) {
        live_.resize(i + 1);
        own_.resize(i + 1, 0);
    }
    live_[i] = std::move(material);
    // With the mark cleared, the next GetMaterial clones this material instead of handing out the
    // shared one for changes.
    own_[i] = 0;
}

}  // namespace eng
