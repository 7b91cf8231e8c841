#pragma once

namespace eng {
class Engine;
/// Registers the UI components and installs pointer routing, layout and drawing.
void InstallUIModule(Engine& engine);
}  // namespace eng
