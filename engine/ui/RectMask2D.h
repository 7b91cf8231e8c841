#pragma once
#include "engine/scene/Component.h"

namespace eng {

/// Clips the subtree to this element's rectangle (scrolled lists).
class RectMask2D : public Component {
    RH_COMPONENT(RectMask2D)
};

}  // namespace eng
