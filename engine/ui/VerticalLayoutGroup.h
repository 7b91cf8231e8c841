#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

/// Children top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    RH_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace eng
