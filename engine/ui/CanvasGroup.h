#pragma once
#include "engine/scene/Component.h"

namespace eng {

/// Fades and blocks a whole subtree.
class CanvasGroup : public Component {
    RH_COMPONENT(CanvasGroup)
public:
    float alpha = 1;             ///< the opacity of everything under it, multiplied down the tree
    bool interactable = true;    ///< off, nothing under it responds to touches
    bool blocksRaycasts = true;  ///< off, touches pass through everything under it
    void Describe(Fields& f) override;
};

}  // namespace eng
