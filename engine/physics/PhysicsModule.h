#pragma once

namespace eng {
/// The physics component types, for content.
void RegisterPhysicsComponents();
}  // namespace eng
