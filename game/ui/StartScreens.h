#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// What the command line can open straight after start-up: a screen by
/// name (`--screen NAME`, some with an argument after a colon, as in
/// "stages:2") or a stage (`--stage M-S`). Screens are a table, one line each.
namespace StartScreens {

struct Screen {
    std::string name;
    std::string argument;  ///< shown in the help ("M"); empty: the screen takes none
    std::string help;
    /// Opens the screen once the lobby is up; false (with a log line) when the argument does not fit.
    std::function<bool(const std::string& argument)> open;
};

/// The table, in help order.
const std::vector<Screen>& All();
/// Checks a --screen value before start-up: a known name, with an argument exactly when it takes one.
bool Check(std::string_view value, std::string* error);
/// Opens a checked --screen value (after start-up).
void Open(const std::string& value);
/// Parses a --stage value "M-S" (mode and stage numbers from 1).
bool ParseStage(std::string_view value, int& mode, int& stage, std::string* error);
/// Starts stage S of mode M as the lobby's play button would, whatever is unlocked.
void OpenStage(int mode, int stage);
/// One line per screen, for --help.
std::string HelpText();

}  // namespace StartScreens
