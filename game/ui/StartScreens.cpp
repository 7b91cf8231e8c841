#include "game/ui/StartScreens.h"

#include <functional>
#include <map>

#include "engine/log/Log.h"
#include "game/ui/UIInventoryPopup.h"
#include "game/ui/UIManager.h"

namespace {
const std::map<std::string, std::function<bool()>>& Openers() {
    static const std::map<std::string, std::function<bool()>> openers = {
        {"inventory",
         [] {
             UIManager::instance()->LoadUI();
             return UIInventoryPopup::OpenFromLobby(ItemType::Ch);
         }},
    };
    return openers;
}
std::string& Pending() {
    static std::string name;
    return name;
}
}  // namespace

namespace StartScreens {

void Request(std::string name) {
    Pending() = std::move(name);
}

const std::string& Requested() {
    return Pending();
}

bool IsKnown(const std::string& name) {
    return Openers().count(name) > 0;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& [name, open] : Openers()) out.push_back(name);
    return out;
}

bool OpenRequested() {
    const std::string& name = Pending();
    if (name.empty()) return false;
    auto it = Openers().find(name);
    if (it == Openers().end()) {
        eng::Log::Error("No start screen named {}", name);
        return false;
    }
    eng::Log::Info("Start screen: {}", name);
    return it->second();
}

}  // namespace StartScreens
