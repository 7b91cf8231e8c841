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
bool IsKnown(const std::string& value);
std::vector<std::string> Names();
/// Parses a --stage value "M-S" (mode and stage numbers from 1).
bool ParseStage(std::string_view value, int& mode, int& stage, std::string* error);

/// Chosen before start-up: a checked --screen value, and a stage to start after it.
void Request(std::string value);
void RequestStage(int mode, int stage);
/// The daily stage of a day (20270131-style) to start after start-up, proven first when it is not yet.
void RequestDaily(int day);
/// What was requested ("lobby" for a stage alone); empty means the usual first screen.
const std::string& Requested();
/// Brings up the lobby, opens the requested screen, then starts the requested stage;
/// false (with a log line) when nothing was requested or the screen cannot open.
bool OpenRequested();
/// Starts stage S of mode M as the lobby's play button would, whatever is unlocked.
bool OpenStage(int mode, int stage);
/// One line per screen, for --help.
std::string HelpText();

}  // namespace StartScreens
