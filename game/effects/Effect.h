#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

struct EffectData;

/// A pooled visual effect; played and recycled by the effect manager.
class Effect : public eng::Component {
    RH_COMPONENT(Effect)
public:
    void Describe(eng::Fields& f) override;

    void Play(const EffectData* effectData, eng::Transform* parent, const glm::vec3& pos, bool localPos, bool attach);
    const EffectData* Data() const { return data; }

protected:
    void OnEnable() override;

private:
    eng::Routine ReleaseLater(float seconds);
    eng::Routine ColliderWindow();

    glm::vec3 m_effectScale{1.0f};  ///< the effect's scale where it plays
    float m_colliderOffTime = 0;    ///< seconds the blast collider touches bodies; 0: no window
    const EffectData* data = nullptr;
};
