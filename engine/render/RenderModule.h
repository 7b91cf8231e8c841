#pragma once

namespace eng {
/// The rendering component types, for content.
void RegisterRenderComponents();
}  // namespace eng
