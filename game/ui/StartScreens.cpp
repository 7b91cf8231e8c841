#include "game/ui/StartScreens.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/log/Log.h"
#include "game/data/TableManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStageMode.h"

namespace StartScreens {

namespace {
UILobby* Lobby() {
    auto* ui = UIManager::instance();
    return ui ? ui->UiLobby() : nullptr;
}

bool ParseNumber(std::string_view text, int& out) {
    const auto* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out > 0;
}

bool OpenStageList(const std::string& argument) {
    int mode = 0;
    if (!ParseNumber(argument, mode) || TableManager::instance()->GetModeStageCount(mode) == 0) {
        eng::Log::Error("--screen stages:{}: the stage table has no mode {}", argument, argument);
        return false;
    }
    // Through the mode card, so the list carries the card's title.
    if (auto* lobby = Lobby())
        if (auto* view = lobby->UiStageMode()) view->ModeStage_OnClick(mode);
    return true;
}

std::vector<Screen> Table() {
    return {
        {"lobby", "", "the lobby's mode view", [](const std::string&) { return true; }},
        {"stages", "M", "the stage list of mode M", OpenStageList},
        {"settings", "", "the settings popup over the lobby",
         [](const std::string&) {
             if (auto* lobby = Lobby()) lobby->OpenSetting_OnClick();
             return true;
         }},
    };
}

const Screen* Find(std::string_view name) {
    for (const auto& s : All())
        if (s.name == name) return &s;
    return nullptr;
}

std::string KnownNames() {
    std::string names;
    for (const auto& s : All()) {
        if (!names.empty()) names += ", ";
        names += s.argument.empty() ? s.name : s.name + ":" + s.argument;
    }
    return names;
}
}  // namespace

const std::vector<Screen>& All() {
    static const std::vector<Screen> table = Table();
    return table;
}

bool Check(std::string_view value, std::string* error) {
    const auto colon = value.find(':');
    const std::string_view name = value.substr(0, colon);
    const Screen* s = Find(name);
    if (!s) {
        if (error) *error = fmt::format("--screen: unknown screen \"{}\"; known: {}", name, KnownNames());
        return false;
    }
    const bool hasArgument = colon != std::string_view::npos && colon + 1 < value.size();
    if (hasArgument != !s->argument.empty()) {
        if (error)
            *error = s->argument.empty() ? fmt::format("--screen {} takes no argument", s->name)
                                         : fmt::format("--screen {} needs one: {}:{}", s->name, s->name, s->argument);
        return false;
    }
    return true;
}

void Open(const std::string& value) {
    const auto colon = value.find(':');
    const Screen* s = Find(std::string_view(value).substr(0, colon));
    if (!s) return;
    eng::Log::Info("Start-up screen: {}", value);
    s->open(colon == std::string::npos ? std::string() : value.substr(colon + 1));
}

bool ParseStage(std::string_view value, int& mode, int& stage, std::string* error) {
    const auto dash = value.find('-');
    if (dash == std::string_view::npos || !ParseNumber(value.substr(0, dash), mode) ||
        !ParseNumber(value.substr(dash + 1), stage)) {
        if (error) *error = fmt::format("--stage wants M-S, for example 2-1 (got \"{}\")", value);
        return false;
    }
    return true;
}

void OpenStage(int mode, int stage) {
    const int count = TableManager::instance()->GetModeStageCount(mode);
    if (stage > count) {
        eng::Log::Error("--stage {}-{}: mode {} has {} stages; staying in the lobby", mode, stage, mode, count);
        return;
    }
    eng::Log::Info("Start-up stage: {}-{}", mode, stage);
    auto* stages = StageManager::instance();
    stages->CurrentModeNo = mode;
    stages->CurrentStageNo = stage - 1;  // the next-stage path logs its start like the play button
    stages->NextStage(true);
}

std::string HelpText() {
    std::string text;
    for (const auto& s : All())
        text += fmt::format("\n  {:<12} {}", s.argument.empty() ? s.name : s.name + ":" + s.argument, s.help);
    return text;
}

}  // namespace StartScreens
