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
///   "localScale.x|y|z", "active", "field:Type.name" for any number field a
///   component describes, and the channels the modules that own component
///   types register ("anchoredPosition.x|y", "color.r|g|b|a", "alpha", ...).
class PropertyBinding {
public:
    /// Where a channel of a component lives, or null when the component is
    /// not of the type that has it.
    using Channel = float* (*)(Component& component, int axis);
    /// Makes `name` animatable on the components `channel` answers for:
    /// "name" alone when axes is 1, else "name.x|y|z|w" (or "r|g|b|a") for
    /// axes below `axes`. The first component of the object that answers wins.
    static void RegisterChannel(std::string_view name, int axes, Channel channel);

    /// "color.r|g|b|a" and "alpha" for a component type with a `color`.
    template <class T>
    static void RegisterColorChannels() {
        RegisterChannel("color", 4, [](Component& c, int axis) -> float* {
            auto* t = dynamic_cast<T*>(&c);
            return t ? &t->color.Channel(axis) : nullptr;
        });
        RegisterChannel("alpha", 1, [](Component& c, int) -> float* {
            auto* t = dynamic_cast<T*>(&c);
            return t ? &t->color.a : nullptr;
        });
    }

    static std::optional<PropertyBinding> Resolve(SceneObject* target, std::string_view property);
    bool Valid() const;
    float Get() const;
    void Set(float v) const;
    SceneObject* Target() const { return object_.get(); }

private:
    enum class Kind { LocalPosition, Position, Euler, Scale, Active, Channel, Field };
    Kind kind_ = Kind::LocalPosition;
    int axis_ = 0;
    Channel channel_ = nullptr;
    Ref<SceneObject> object_;
    Ref<Component> component_;
    std::string field_;
};

}  // namespace eng
