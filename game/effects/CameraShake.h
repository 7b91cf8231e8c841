#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

/// Jolts the camera when a punch or a bomb goes off.
class CameraShake : public eng::Component {
    RH_COMPONENT(CameraShake)
public:
    void Describe(eng::Fields& f) override;
    void Shake(bool isBomb);
    const glm::vec3& OriginPos() const { return originPos; }

protected:
    void Start() override;

private:
    eng::Routine Shaking(float radius);

    float amount = 0.15f;
    float amountBomb = 0.4f;
    float duration = 0.25f;
    glm::vec3 originPos{0};
    float shakeAmount = 1;
    bool started = false;
};
