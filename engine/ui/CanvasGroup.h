#pragma once
#include "engine/scene/Component.h"

namespace eng {

/// Fades and blocks a whole subtree.
class CanvasGroup : public Component {
    RH_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void Describe(Fields& f) override;
};

}  // namespace eng
