#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Component.h"

/// Jolts the camera when a punch or a bomb goes off. Shakes may overlap; the
/// view closes in while any runs and, once the last one ends, is back at its
/// rest: the position and the size it had before the shaking.
class CameraShake : public eng::Component {
    RH_COMPONENT(CameraShake)
public:
    void Describe(eng::Fields& f) override;
    void Shake(bool isBomb);
    const glm::vec3& OriginPos() const { return originPos; }

    bool IsShaking() const { return !jolts.empty(); }

protected:
    void Start() override;
    void OnDisable() override;

private:
    struct Jolt {
        float radius;
        float timer;
    };
    eng::Routine Shaking();
    void Rest();

    float amount = 0.15f;     ///< how far a hit shakes the view (world units)
    float amountBomb = 0.4f;  ///< how far a bomb's blast shakes the view (world units)
    float duration = 0.25f;   ///< seconds one shake lasts
    glm::vec3 originPos{0};
    float shakeAmount = 1;
    bool started = false;
    std::vector<Jolt> jolts;
    float restSize = 0;     ///< the view's size before the shaking began
    float shakenSize = -1;  ///< the size the shaking last set; any other means the view was changed
};
