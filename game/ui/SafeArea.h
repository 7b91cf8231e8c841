#pragma once
#include <optional>

#include "engine/base/Object.h"
#include "engine/platform/Rect.h"
#include "engine/scene/Component.h"

namespace eng {
class RectTransform;
}

/// Keeps a panel inside the part of the screen free of notches and rounded corners.
class SafeArea : public eng::Component {
    RH_COMPONENT(SafeArea)
public:
    void Awake() override;
    void Update() override;
    void Refresh();

    eng::Ref<eng::RectTransform> Panel;
    std::optional<eng::Rect> LastSafeArea;
    int lastWidth = 0, lastHeight = 0;
};
