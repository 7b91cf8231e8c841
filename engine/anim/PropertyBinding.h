#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Object.h"

namespace eng {

class Component;
class SceneObject;

/// One animatable number of an object, named as clips and tweens name it:
///   "localPosition.x|y|z", "position.x|y|z", "localEulerAngles.x|y|z",
///   "localScale.x|y|z", "anchoredPosition.x|y", "sizeDelta.x|y",
///   "active", "color.r|g|b|a" and "alpha" (UI graphic, sprite or shape),
///   "fillAmount", "canvasGroup.alpha", and "field:Type.name" for any
///   number field a component describes.
class PropertyBinding {
public:
    static std::optional<PropertyBinding> Resolve(SceneObject* target, std::string_view property);
    bool Valid() const;
    float Get() const;
    void Set(float v) const;
    SceneObject* Target() const { return object_.get(); }

private:
    enum class Kind {
        LocalPosition,
        Position,
        Euler,
        Scale,
        Anchored,
        SizeDelta,
        Active,
        Color,
        Fill,
        GroupAlpha,
        Field
    };
    Kind kind_ = Kind::LocalPosition;
    int axis_ = 0;
    Ref<SceneObject> object_;
    Ref<Component> component_;
    std::string field_;
};

}  // namespace eng
