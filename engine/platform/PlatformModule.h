#pragma once

namespace eng {
/// Puts the platform stand-ins in their starting state for a new engine:
/// the default screen, the network setting, and links that a headless run
/// (a test, a server) logs instead of opening.
void ResetPlatform(bool headless);
}  // namespace eng
