#pragma once
#include "engine/scene/Component.h"
#include "engine/terrain/StampSettings.h"

namespace eng {

/// Cuts a crater in destructible sprites at its object's position, once, when asked
/// (or when it starts, if stampOnStart).
class ExplosionStamp final : public Component {
    RH_COMPONENT(ExplosionStamp)
public:
    void Describe(Fields& f) override;
    void Start() override;
    /// Returns how many sprites it cut.
    int StampNow();
    const StampSettings& Settings() const { return stamp; }
    void SetSettings(const StampSettings& s) { stamp = s; }

private:
    StampSettings stamp;
    bool stampOnStart = false;
};

}  // namespace eng
