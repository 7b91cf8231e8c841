/*
 * Makes the UI component types known to the component registry and gives animation named float
 * channels on them. Each channel is a function that takes a component and an axis and returns the
 * address of the float to drive, or null when the component is of another type. The addresses
 * point into the component itself, so they must not outlive it.
 */
#include "engine/ui/UIModule.h"

#include "engine/anim/PropertyBinding.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {

void RegisterUIComponents() {
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Slider>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<LayoutElement>();
    ComponentRegistry::Register<HorizontalLayoutGroup>();
    ComponentRegistry::Register<VerticalLayoutGroup>();
    ComponentRegistry::Register<GridLayoutGroup>();
    ComponentRegistry::Register<ContentSizeFitter>();
    ComponentRegistry::Register<Joystick>();
    PropertyBinding::RegisterColorChannels<Graphic>();
    // Axis 0 is x and 1 is y, matching the count of 2; the index is used unchecked, so the count
    // must not exceed the vector's size.
    PropertyBinding::RegisterChannel("anchoredPosition", 2, [](Component& c, int axis) -> float* {
        auto* rt = dynamic_cast<RectTransform*>(&c);
        return rt ? &rt->anchoredPosition[axis] : nullptr;
    });
    PropertyBinding::RegisterChannel("sizeDelta", 2, [](Component& c, int axis) -> float* {
        auto* rt = dynamic_cast<RectTransform*>(&c);
        return rt ? &rt->sizeDelta[axis] : nullptr;
    });
    // A single float, so the axis is ignored.
    PropertyBinding::RegisterChannel("fillAmount", 1, [](Component& c, int) -> float* {
        auto* image = dynamic_cast<Image*>(&c);
        return image ? &image->fillAmount : nullptr;
    });
    // The dot is simply part of the channel's name; the component passed in must itself be the
    // CanvasGroup.
    PropertyBinding::RegisterChannel("canvasGroup.alpha", 1, [](Component& c, int) -> float* {
        auto* group = dynamic_cast<CanvasGroup*>(&c);
        return group ? &group->alpha : nullptr;
    });
}

}  // namespace eng
