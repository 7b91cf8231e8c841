#pragma once

/// Values fixed when the game is built (CMake cache settings with defaults).
namespace BuildSettings {
/// Taps on the settings title that switch debug mode on.
int DebugTapCount();
/// The game's store page, opened after a rating above three stars; empty opens nothing.
const char* StoreLink();
}  // namespace BuildSettings
