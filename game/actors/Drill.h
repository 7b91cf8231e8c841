#pragma once
#include <vector>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/scene/Component.h"

namespace eng {
class ParticleSystem;
}

/// The drill model's spray: a short burst at each new ground contact.
class Drill : public eng::Component {
    RH_COMPONENT(Drill)
public:
    void Describe(eng::Fields& f) override;

    void OnEffect(bool enable);
    bool IsSpraying() const;
    bool IsBurst() const { return isOff; }

    static constexpr float BURST_TIME = 0.1f;

protected:
    void OnEnable() override;

private:
    eng::Routine Burst();
    void Emit(bool on);

    /// The drilling particles (all systems under it), emitting only while the drill digs
    eng::Ref<eng::SceneObject> effect;
    std::vector<eng::Ref<eng::ParticleSystem>> particles;
    bool collected = false;
    bool isOff = false;
};
