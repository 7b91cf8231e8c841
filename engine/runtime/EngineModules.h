#pragma once

namespace eng {
class Engine;

/// Installs the runtime modules' systems (physics, input, rendering, audio)
/// into a new engine and registers their component types. One line per module.
void InstallEngineModules(Engine& engine);
}  // namespace eng
