#pragma once
#include "engine/scene/Component.h"

namespace eng {

/// A child's wishes in a layout group.
class LayoutElement : public Component {
    RH_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;                        ///< the layout group leaves this child where it is
    float preferredWidth = -1, preferredHeight = -1;  ///< -1: its own size
    void Describe(Fields& f) override;
};

}  // namespace eng
