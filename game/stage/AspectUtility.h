#pragma once
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Camera;
}

/// Compares the screen's aspect ratio with the content's design ratio: on a
/// screen wider than the design the stage walls move out (StageWall) instead
/// of the view being narrowed.
class AspectUtility : public eng::Component {
    RH_COMPONENT(AspectUtility)
public:
    void Describe(eng::Fields& f) override;

    /// 1 - wanted / current when the screen is wider than the design; else 0.
    static float Inset() { return inset; }
    static float CurrentAspectRatio() { return currentAspectRatio; }
    /// The design ratio, width over height, that stages are made for.
    static float DesignAspect() { return designAspect; }
    /// Measures the screen again (also done when the component wakes).
    void Refresh();

protected:
    void Awake() override;

private:
    int x = 9;   ///< design ratio x : y
    int y = 16;  ///< design ratio's height part; a wider window shows black beside the stage
    eng::Ref<eng::SceneObject> backgroundCamera;
    static inline float inset = 0;
    static inline float currentAspectRatio = 9.0f / 16.0f;
    static inline float designAspect = 9.0f / 16.0f;
};
