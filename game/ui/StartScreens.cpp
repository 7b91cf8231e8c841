/*
 * Keeps the table of screens that can be opened by name at start-up, and carries out what the
 * command line asked for. Values are checked or parsed first, then stored by the Request functions
 * in one shared Pending record. OpenRequested later takes that record, loads the UI, opens the
 * screen and then starts a daily stage or a numbered one. The checks cover only the form of a
 * value; whether a mode or stage exists is tested when it is opened.
 */
#include "game/ui/StartScreens.h"

#include <fmt/format.h>

#include <charconv>
#include <utility>

#include "engine/log/Log.h"
#include "game/data/TableManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/BaseRoomAbove.h"
#include "game/ui/UIDailyCard.h"
#include "game/ui/UIInventoryPopup.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStageMode.h"

namespace StartScreens {

namespace {
UILobby* Lobby() {
    auto* ui = UIManager::instance();
    return ui ? ui->UiLobby() : nullptr;
}

// Accepts only a positive number that fills the whole text: an empty text, "2x", "+2" and "0" all
// fail. The output may already be written when it returns false, as with "2x", which leaves 2 in
// it.
bool ParseNumber(std::string_view text, int& out) {
    const auto* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out > 0;
}

bool OpenStageList(const std::string& argument) {
    int mode = 0;
    // A stage count of zero is taken to mean that the mode does not exist.
    if (!ParseNumber(argument, mode) || TableManager::instance()->GetModeStageCount(mode) == 0) {
        eng::Log::Error("--screen stages:{}: the stage table has no mode {}", argument, argument);
        return false;
    }
    // Through the mode card, so the list carries the card's title.
    if (auto* lobby = Lobby())
        if (auto* view = lobby->UiStageMode()) view->ModeStage_OnClick(mode);
    return true;
}

bool OpenSettings() {
    if (auto* lobby = Lobby()) lobby->OpenSetting_OnClick();
    return true;
}

std::vector<Screen> Table() {
    // One line per screen.
    return {
        {"lobby", "", "the lobby's mode view", [](const std::string&) { return true; }},
        {"stages", "M", "the stage list of mode M", OpenStageList},
        {"settings", "", "the settings popup over the lobby", [](const std::string&) { return OpenSettings(); }},
        {"baseroom", "", "the base room, as the lobby's tab opens it (the save must have it open)",
         [](const std::string&) {
             auto* door = BaseRoomAbove::Get();
             return door && door->OpenFromStart();
         }},
        {"inventory", "", "the inventory on its heroes page",
         [](const std::string&) { return UIInventoryPopup::OpenFromLobby(ItemType::Ch); }},
    };
}

// Zero in mode or daily means that no such stage was asked for; an empty screen means no request
// at all.
struct Pending {
    std::string screen;
    int mode = 0, stage = 0;
    int daily = 0;
};
Pending& Requests() {
    static Pending pending;
    return pending;
}

// The pointer stays valid for the rest of the run, because it points into the static table, which
// is const once built.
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
    // Without a colon, find gives npos and substr takes the whole value as the name.
    const std::string_view name = value.substr(0, colon);
    const Screen* s = Find(name);
    if (!s) {
        if (error) *error = fmt::format("--screen: unknown screen \"{}\"; known: {}", name, KnownNames());
        return false;
    }
    // A colon with nothing after it counts as no argument, so "stages:" is refused like "stages",
    // while "lobby:" passes like "lobby".
    const bool hasArgument = colon != std::string_view::npos && colon + 1 < value.size();
    if (hasArgument != !s->argument.empty()) {
        if (error)
            *error = s->argument.empty() ? fmt::format("--screen {} takes no argument", s->name)
                                         : fmt::format("--screen {} needs one: {}:{}", s->name, s->name, s->argument);
        return false;
    }
    return true;
}

bool IsKnown(const std::string& value) {
    return Check(value, nullptr);
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& s : All()) out.push_back(s.argument.empty() ? s.name : s.name + ":" + s.argument);
    return out;
}

void Request(std::string value) {
    Requests().screen = std::move(value);
}

void RequestStage(int mode, int stage) {
    Requests().mode = mode;
    Requests().stage = stage;
    // Fills in the lobby only when no screen is set, so a screen given through Request wins
    // whether it comes before or after this call.
    if (Requests().screen.empty()) Requests().screen = "lobby";
}

void RequestDaily(int day) {
    Requests().daily = day;
    if (Requests().screen.empty()) Requests().screen = "lobby";
}

const std::string& Requested() {
    return Requests().screen;
}

bool OpenRequested() {
    // Takes the request and resets it in one step, so a second call finds nothing and returns
    // false.
    const Pending pending = std::exchange(Requests(), Pending{});
    const auto colon = pending.screen.find(':');
    const Screen* s = Find(std::string_view(pending.screen).substr(0, colon));
    if (!s) {
        if (!pending.screen.empty()) eng::Log::Error("No start screen named {}", pending.screen);
        return false;
    }
    eng::Log::Info("Start-up screen: {}", pending.screen);
    // The UI must be loaded before the screen opens, since the openers reach the lobby through
    // UIManager.
    UIManager::instance()->LoadUI();
    if (!s->open(colon == std::string::npos ? std::string() : pending.screen.substr(colon + 1))) return false;
    // A daily request goes first: when both are set, the numbered stage is not started. A day
    // without proof still returns true, because a screen is already up.
    if (pending.daily != 0) {
        const auto proof = UIDailyCard::ProveNow(pending.daily);
        if (!proof) {
            eng::Log::Error("--daily: day {} has no stage; staying in the lobby", pending.daily);
            return true;
        }
        UIDailyCard::PlayDay(*proof);
        return true;
    }
    return pending.mode == 0 || OpenStage(pending.mode, pending.stage);
}

bool ParseStage(std::string_view value, int& mode, int& stage, std::string* error) {
    const auto dash = value.find('-');
    // "2-1" splits at the first dash into 2 and 1. "-1" fails on its empty mode and "2--1" on the
    // negative stage. A bad stage can leave the mode already written.
    if (dash == std::string_view::npos || !ParseNumber(value.substr(0, dash), mode) ||
        !ParseNumber(value.substr(dash + 1), stage)) {
        if (error) *error = fmt::format("--stage wants M-S, for example 2-1 (got \"{}\")", value);
        return false;
    }
    return true;
}

bool OpenStage(int mode, int stage) {
    const int count = TableManager::instance()->GetModeStageCount(mode);
    // Only the upper end is tested here, so the caller must pass a stage of at least 1, as
    // ParseStage ensures. A mode with no stages has count 0 and is refused for any such stage.
    if (stage > count) {
        eng::Log::Error("--stage {}-{}: mode {} has {} stages; staying in the lobby", mode, stage, mode, count);
        return true;  // the lobby is up: that is where the player is left
    }
    eng::Log::Info("Start-up stage: {}-{}", mode, stage);
    StageManager::instance()->StartStage(mode, stage);
    return true;
}

std::string HelpText() {
    std::string text;
    for (const auto& s : All())
        text += fmt::format("\n  {:<12} {}", s.argument.empty() ? s.name : s.name + ":" + s.argument, s.help);
    return text;
}

}  // namespace StartScreens
