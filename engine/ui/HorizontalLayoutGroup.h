#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

/// Children left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    RH_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace eng
