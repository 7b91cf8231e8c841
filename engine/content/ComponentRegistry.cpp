/*
 * Keeps one process-wide map from type name to factory, which every function here reaches through
 * Table().
 */
#include "engine/content/ComponentRegistry.h"

#include <map>

#include "engine/scene/Component.h"

namespace eng {
namespace {
// Built on the first call, so registering works even during static initialisation. std::less<>
// lets find take a string_view without making a string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
    return table;
}
}  // namespace

void ComponentRegistry::Add(std::string_view name, Factory factory) {
    // Adding a name again replaces its factory.
    Table()[std::string(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) {
    return Table().find(name) != Table().end();
}

std::vector<std::string> ComponentRegistry::Names() {
    // Names come out sorted, as the map holds them.
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

}  // namespace eng
