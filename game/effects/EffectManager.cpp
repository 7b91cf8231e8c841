/*
 * Hands out visual effects by type and reuses them. CreateEffect takes an idle effect from the
 * type's queue or instantiates the template, then plays it and lists it as playing; ReleaseEffect
 * and ReleaseAllEffect return it to the queue. The warm-up copies from LoadeEffects are kept apart
 * from these queues and destroyed after two seconds.
 */
#include "game/effects/EffectManager.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/scene/Scene.h"
#include "game/effects/Effect.h"

using eng::Log;

void EffectManager::Describe(eng::Fields& f) {
    f("m_effectList", m_effectList);
}

// The first matching row wins when a type is listed twice. Effects keep the returned pointer while
// they play, so m_effectList must not be changed once effects have been created.
const EffectData* EffectManager::GetEffectData(EffectType effectType) const {
    for (const auto& d : m_effectList)
        if (d.effectType == effectType) return &d;
    return nullptr;
}

// Counts queue entries, including references whose effect has since been destroyed. Using find
// avoids adding an empty queue for an unknown type.
size_t EffectManager::IdleCount(EffectType type) const {
    auto it = m_effectDictionary.find(type);
    return it == m_effectDictionary.end() ? 0 : it->second.size();
}

Effect* EffectManager::CreateEffect(eng::Transform* parent, EffectType effectType, const glm::vec3& pos, bool localPos,
                                    bool attach) {
    const EffectData* data = GetEffectData(effectType);
    if (!data) {
        Log::Error("Effect is null : {}", ToString(effectType));
        return nullptr;
    }
    Effect* effect = nullptr;
    auto& pool = m_effectDictionary[effectType];
    while (!pool.empty() && !effect) {
        effect = pool.front().get();  // a pooled effect destroyed with a stage is skipped
        pool.pop_front();
    }
    if (!effect) {
        if (!data->effectTemplate) {
            Log::Error("Effect template of {} is missing", ToString(effectType));
            return nullptr;
        }
        eng::SceneObject* o = eng::Instantiate(*data->effectTemplate.get(), parent ? parent->Owner() : nullptr);
        effect = o ? o->GetComponent<Effect>() : nullptr;
        if (!effect) {
            Log::Error("Effect template of {} has no Effect component", ToString(effectType));
            // The useless instance is removed, or it would stay in the scene with nothing tracking
            // it.
            if (o) Owner()->GetScene()->Destroy(o);
            return nullptr;
        }
    }
    // Without a parent the effect is not played but put straight into the queue, and the caller
    // gets it inactive. A second such call takes the same idle effect out and puts it back, so
    // IdleCount stays 1.
    if (!parent) {
        ToPool(effect, effectType);
        return effect;
    }
    effect->Play(data, parent, pos, localPos, attach);
    m_PlayEffectList.emplace_back(effect);
    return effect;
}

void EffectManager::ToPool(Effect* effect, EffectType type) {
    m_effectDictionary[type].emplace_back(effect);
    effect->Owner()->SetActive(false);
    // Moving it under the manager takes it away from the parent it played on, so it does not go
    // when that parent is destroyed.
    effect->GetTransform()->SetParent(GetTransform(), true);
}

void EffectManager::ReleaseEffect(Effect* effect) {
    if (!effect || !effect->Data()) return;
    ToPool(effect, effect->Data()->effectType);
    std::erase_if(m_PlayEffectList, [effect](const eng::Ref<Effect>& e) { return e.get() == effect; });
}

void EffectManager::ReleaseAllEffect() {
    // The list is moved out first, so the loop does not depend on m_PlayEffectList while effects
    // are being switched off.
    auto playing = std::move(m_PlayEffectList);
    m_PlayEffectList.clear();
    for (auto& e : playing)
        if (e && e->Data()) ToPool(e.get(), e->Data()->effectType);
}

void EffectManager::LoadeEffects() {
    // Set before the resource check, so it is true even when nothing could be loaded.
    effectsLoaded = true;
    auto* res = eng::Resources::Current();
    if (!res) return;
    for (const auto& t : res->LoadAll<eng::Template>("Prefab/Effect")) {
        eng::SceneObject* o = eng::Instantiate(*t, Owner());
        if (!o) continue;
        o->SetActive(false);
        o->GetTransform()->SetPosition({1000, 1000, 1000});
        loadEffects.emplace_back(o);
    }
    if (!loadEffects.empty()) StartRoutine(DropWarmUp());
}

eng::Routine EffectManager::DropWarmUp() {
    co_await eng::WaitSeconds(2.0f);
    for (auto& o : loadEffects)
        if (o) Owner()->GetScene()->Destroy(o.get());
    loadEffects.clear();
}
