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
    StampSettings stamp;        ///< the cut it makes in the destructible sprites it touches
    bool stampOnStart = false;  ///< it cuts once as soon as it starts
};

}  // namespace eng
