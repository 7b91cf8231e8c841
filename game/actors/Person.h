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
class MeshRenderer;
class Rigidbody2D;
class Texture;
}  // namespace eng

/// A bystander: waves for help with a sign, must not be harmed, cheers on a
/// clear; killed, it becomes a ragdoll and the stage fails.
class Person : public eng::Component {
    RH_COMPONENT(Person)
public:
    void Describe(eng::Fields& f) override;

    void AniClear();
    void SetFacial(FacialType facialType);
    void Die(const glm::vec3& pos);
    /// Taken by the hand weapon: carried off, no longer touched by anything.
    void Grabbed();
    bool IsGrabbed() const { return grabbed; }
    /// Brought home by the hand: set down beside the player (standing at playerAt), cheering, with the saved badge.
    void Saved(const glm::vec3& playerAt);
    bool IsSaved() const { return saved; }

    bool IsDie() const { return isDie; }
    bool Init() const { return init; }
    bool clearPlayed = false;  ///< the clear's cheer has started

    static constexpr float START_WINDOW = 1;  ///< seconds after activation in which collisions are ignored

protected:
    void OnEnable() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

private:
    eng::Routine StartWindow();
    eng::Routine Fail();
    void CollectRigs();
    void RagdollOn();
    void ShowHelp(bool on);
    void Play(const char* clip);
    void StartFail();

    // Content.
    eng::Ref<eng::SceneObject> charObj;       ///< the bystander's model, whose bodies become its ragdoll
    eng::Ref<eng::Transform> tr_effectBlood;  ///< where blood bursts from when it dies
    float dieCheckVelocity = 0.1f;            ///< speed above which a hit kills it (its own speed or the hit's)
    /// The "help" call over it, shown until it is saved, hurt or the stage ends
    eng::Ref<eng::SceneObject> helpText;
    /// Shown when saved: a sparkle and a "+1 saved" badge over the head.
    eng::Ref<eng::SceneObject> savedBadge;
    glm::vec3 savedOffset{-0.9f, 0, 0};  ///< from the player, where a saved bystander stands

    // Run-time.
    bool isDie = false;
    bool init = false;
    bool grabbed = false;
    bool saved = false;
    Ragdoll ragdoll;
    eng::Ref<eng::Animation> animator;
    eng::Ref<eng::MeshRenderer> skinnedMesh;
    std::shared_ptr<eng::Texture> baseFacial;
};
