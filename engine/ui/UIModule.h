#pragma once

namespace eng {
/// The UI component types, for content.
void RegisterUIComponents();
}  // namespace eng
