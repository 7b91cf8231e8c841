#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/actors/Ragdoll.h"
#include "game/base/Enums.h"

namespace eng {
class Animation;
class Material;
class MeshRenderer;
class Rigidbody2D;
class Texture;
}  // namespace eng

/// An enemy of the stage: idles, dances, is scared by the fist, may hold a
/// shield and have hit points, and becomes a ragdoll when it dies.
class Enemy : public eng::Component {
    RH_COMPONENT(Enemy)
public:
    void Describe(eng::Fields& f) override;

    void SetHp();
    void SetMotion(MotionType motion);
    void SetScareFacialRotate();
    void SetFacial(FacialType facialType);
    void Die(const glm::vec3& pos);

    MotionType Motion() const { return motionType; }
    float Hp() const { return hp; }
    float MaxHp() const { return maxHP; }
    bool Init() const { return init; }
    bool HpBarShown() const { return hpBarShown; }

    bool isDie = false;

    static constexpr float START_WINDOW = 1;  ///< seconds after activation in which collisions are ignored

protected:
    void OnEnable() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;

private:
    eng::Routine StartWindow();
    void SetDance();
    void HideExtras();
    void CollectRigs();
    void RagdollOn();
    void ShowHpBar();
    void ReturnHpBar();
    void Play(const char* clip);

    // Content.
    eng::Ref<eng::SceneObject> charObj;  ///< the character's model, whose bodies become its ragdoll
    /// Explosions it takes before it dies, as health: above 0 it shows a health bar and loses each blast's damage;
    /// 0: the first blast kills
    float maxHP = 0;
    eng::Ref<eng::Transform> tr_effectBlood;  ///< where blood bursts from when it dies
    float dieCheckVelocity = 0.1f;            ///< speed above which a hit kills it (its own speed or the hit's)
    bool isShield = false;                    ///< it carries a shield, on the side shieldDirection names
    ShieldDirection shieldDirection = ShieldDirection::None;  ///< which side the shield is on: left or right
    eng::Ref<eng::SceneObject> shieldR;                       ///< the right-hand shield's picture
    eng::Ref<eng::SceneObject> shieldL;                       ///< the left-hand shield's picture
    eng::Ref<eng::SceneObject> shieldR_Collider;              ///< the right-hand shield's collider
    eng::Ref<eng::SceneObject> shieldL_Collider;              ///< the left-hand shield's collider
    eng::Ref<eng::SceneObject> scareFacial;                   ///< the frightened face, shown while it is scared
    /// The eyes that follow the flying fist while it is scared
    std::vector<eng::Ref<eng::SceneObject>> scareFacialEyes;

    // Run-time.
    bool init = false;
    float hp = 0;
    Ragdoll ragdoll;
    eng::Ref<eng::Animation> animator;
    eng::Ref<eng::MeshRenderer> skinnedMesh;
    int facialSlot = -1;
    std::shared_ptr<eng::Texture> baseFacial;
    MotionType motionType = MotionType::None;
    bool hpBarShown = false;
    eng::Ref<eng::Component> item_Hp;  ///< the health bar shown over this enemy
};
