#pragma once

namespace eng {
class Engine;
/// Installs the touch and key input of the frame.
void InstallInputModule(Engine& engine);
}  // namespace eng
