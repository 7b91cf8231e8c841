#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/terrain/StampSettings.h"

namespace eng {

/// While enabled, cuts destructible sprites along its object's path at every
/// fixed step (a drill's tunnel). A circle sweeps the whole way between steps.
class RepeatStamp final : public Component {
    RH_COMPONENT(RepeatStamp)
public:
    void Describe(Fields& f) override;
    void OnEnable() override;
    void FixedUpdate() override;
    const StampSettings& Settings() const { return stamp; }
    void SetSettings(const StampSettings& s) { stamp = s; }

private:
    StampSettings stamp;  ///< the cut it makes where it moves, again and again (a drill's tunnel)
    glm::vec2 last_{0.0f};
};

}  // namespace eng
