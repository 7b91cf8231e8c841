#pragma once
#include "game/base/Provided.h"

namespace eng {
class Component;
class SceneObject;
}  // namespace eng

/// The health bars enemies show over themselves.
/// Implemented above, by `UIPools`, the UI root's pools (game/ui); linked in `LinkGameModules`.
class HealthBarsAbove : public Provided<HealthBarsAbove> {
public:
    /// Shows the target's bar at ratio (0 to 1); null when none can be shown.
    virtual eng::Component* ShowHealthBar(eng::SceneObject* target, float ratio) = 0;
    /// Gives the bar shown for the object with instanceID back.
    virtual void ReturnHealthBar(int instanceID, eng::Component* bar) = 0;

protected:
    virtual ~HealthBarsAbove() = default;
};
