#pragma once

namespace eng {
/// The destructible-sprite and liquid component types, for content.
void RegisterTerrainComponents();
}  // namespace eng
