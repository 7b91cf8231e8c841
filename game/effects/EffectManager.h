#pragma once
#include <deque>
#include <glm/vec3.hpp>
#include <map>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "game/base/Enums.h"
#include "game/base/SceneSingleton.h"
#include "game/effects/EffectData.h"

class Effect;

/// Plays short visual effects from templates and recycles them per type.
class EffectManager : public SceneSingleton<EffectManager> {
    RH_COMPONENT(EffectManager)
public:
    void Describe(eng::Fields& f) override;

    /// Warm-up: every effect template is placed once, hidden, so the first hit does not stall.
    void LoadeEffects();
    Effect* CreateEffect(eng::Transform* parent, EffectType effectType, const glm::vec3& pos, bool localPos,
                         bool attach);
    void ReleaseEffect(Effect* effect);
    void ReleaseAllEffect();
    const EffectData* GetEffectData(EffectType effectType) const;

    size_t IdleCount(EffectType type) const;
    size_t PlayingCount() const { return m_PlayEffectList.size(); }
    bool effectsLoaded = false;

private:
    void ToPool(Effect* effect, EffectType type);
    eng::Routine DropWarmUp();

    std::vector<EffectData> m_effectList;  ///< the game's effects, one row per effect type
    std::map<EffectType, std::deque<eng::Ref<Effect>>> m_effectDictionary;
    std::vector<eng::Ref<Effect>> m_PlayEffectList;
    std::vector<eng::Ref<eng::SceneObject>> loadEffects;
};
