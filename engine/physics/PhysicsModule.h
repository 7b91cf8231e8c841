#pragma once

namespace eng {
class Engine;

/// The physics component types, for content.
void RegisterPhysicsComponents();
/// The physics world of a new engine.
void InstallPhysics(Engine& engine);
}  // namespace eng
