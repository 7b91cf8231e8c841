#pragma once

namespace eng {
class Engine;
/// Registers the rendering components and installs the render system.
void InstallRenderModule(Engine& engine);
}  // namespace eng
