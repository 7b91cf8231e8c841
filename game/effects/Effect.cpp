/*
 * Places one pooled effect, shows it and hands it back to EffectManager when its duration is over.
 * Separately, enabling the object can open a short window in which its collider is on.
 */
#include "game/effects/Effect.h"

#include "engine/content/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Transform.h"
#include "game/effects/EffectManager.h"

void Effect::Describe(eng::Fields& f) {
    f("m_effectScale", m_effectScale);
    f("m_colliderOffTime", m_colliderOffTime);
}

void Effect::Play(const EffectData* effectData, eng::Transform* parent, const glm::vec3& pos, bool localPos,
                  bool attach) {
    data = effectData;
    eng::Transform* t = GetTransform();
    // Parenting comes first because a local position and the scale are relative to the parent; an
    // effect that should not follow it is detached only afterwards.
    t->SetParent(parent, true);
    if (localPos)
        t->SetLocalPosition(pos);
    else
        t->SetPosition(pos);
    t->SetLocalScale(m_effectScale);
    if (!attach) t->SetParent(nullptr, true);
    Owner()->SetActive(true);
    StartRoutine(ReleaseLater(effectData ? effectData->duration : 0));
}

eng::Routine Effect::ReleaseLater(float seconds) {
    co_await eng::WaitSeconds(seconds);
    EffectManager::instance()->ReleaseEffect(this);
}

void Effect::OnEnable() {
    if (m_colliderOffTime > 0 && GetComponent<eng::Collider2D>()) StartRoutine(ColliderWindow());
}

eng::Routine Effect::ColliderWindow() {
    if (auto* c = GetComponent<eng::Collider2D>()) c->SetEnabled(true);
    co_await eng::WaitSeconds(m_colliderOffTime);
    // The collider is looked up again, as it may have gone during the wait.
    if (auto* c = GetComponent<eng::Collider2D>()) c->SetEnabled(false);
}
