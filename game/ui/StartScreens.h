#pragma once
#include <string>
#include <vector>

/// Screens the game can open straight after start-up instead of its usual
/// first screen (the command line's --screen), for trying a screen out.
namespace StartScreens {
/// Chosen before start-up; empty means the usual first screen.
void Request(std::string name);
const std::string& Requested();
bool IsKnown(const std::string& name);
std::vector<std::string> Names();
/// Opens the requested screen; false (with a log line) when there is none to open.
bool OpenRequested();
}  // namespace StartScreens
