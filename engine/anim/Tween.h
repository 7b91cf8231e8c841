#pragma once
#include <functional>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/Handlers.h"
#include "engine/anim/PropertyBinding.h"
#include "engine/base/AnimationCurve.h"
#include "engine/base/EnumNames.h"
#include "engine/scene/Component.h"

namespace eng {

enum class TweenLoop { Once, Loop, PingPong };
RH_ENUM_NAMES(TweenLoop, "Once", "Loop", "PingPong")

/// A move set up in content and started by one call: a property of the
/// object ("localPosition", "localScale", "anchoredPosition", "color",
/// "alpha", "fillAmount", or one number such as "localEulerAngles.z") runs
/// from one value to another over a duration, shaped by a curve on 0..1.
class Tween : public Component {
    RH_COMPONENT(Tween)
public:
    std::string id;  ///< to pick one of several on an object
    /// What it animates ("localPosition", "alpha", "fillAmount", "active", a channel "component.field", or
    /// "field:name")
    std::string property = "localPosition";
    Ref<SceneObject> target;                 ///< empty: this object
    glm::vec4 from{0, 0, 0, 0};              ///< the value it starts at (unless fromCurrent)
    glm::vec4 to{0, 0, 0, 0};                ///< the value it ends at (added to the start when relative)
    bool fromCurrent = false;                ///< start where the property is when played
    bool relative = false;                   ///< to is added to the start value
    float duration = 1;                      ///< seconds from start to end
    float delay = 0;                         ///< seconds it waits after being played before it moves
    AnimationCurve curve;                    ///< empty: an ease in and out
    TweenLoop loop = TweenLoop::Once;        ///< once, over and over, or back and forth
    bool playOnEnable = false;               ///< plays whenever the object becomes active
    bool ignoreTimeScale = false;            ///< runs on real time, so a paused game still animates it
    std::vector<HandlerBinding> onComplete;  ///< the handlers called when it ends

    void Describe(Fields& f) override;
    void OnEnable() override;
    void Update() override;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Places the property at a share of the way (0..1) without playing.
    void Sample(float t);
    std::function<void()> onFinished;

    /// Plays the tweens of an object with that id (all when id is empty).
    static int PlayOn(SceneObject* object, std::string_view id = {});

private:
    void Bind();
    std::vector<PropertyBinding> bindings_;
    glm::vec4 start_{0}, end_{0};
    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace eng
