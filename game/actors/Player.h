#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "game/actors/Ragdoll.h"
#include "game/base/Enums.h"

class MissileMovement;
namespace eng {
class Animation;
class MeshRenderer;
class Rigidbody2D;
class Texture;
}  // namespace eng

/// The player's character: aims and launches its fist (or head), shows its
/// faces, plays its clear and fail clips and becomes a ragdoll when it dies.
class Player : public eng::Component {
    RH_COMPONENT(Player)
public:
    void Describe(eng::Fields& f) override;

    /// Launches toward z degrees; false when a flight exists or the stage has its result.
    bool LaunchJoystick(float z);
    void SetPunch();
    void SetDrill();
    void SetIdle();
    void ResetPunch();
    void SetFacial(FacialType facialType);
    void AniClear();
    void AniFail();
    void Die(const glm::vec3& pos);

    MissileMovement* MissileMove() const;
    bool IsDrillPunch() const { return isDrillPunch; }
    bool IsDie() const { return isDie; }
    std::shared_ptr<eng::Texture> FacialTexture() const;
    eng::SceneObject* HeldPunch() const { return punch.get(); }
    /// Where a launch leaves from: the wrist, or the head when the head flies.
    glm::vec3 LaunchOrigin() const;

    static constexpr float START_WINDOW = 0.3f;  ///< seconds after activation in which contacts are ignored
    static constexpr float DEADLY_SPEED = 1;     ///< units per second
    static constexpr const char* DEFAULT_PUNCH = "Punch_01";  ///< held and launched when the table names none
    static constexpr const char* DRILL_PUNCH = "Drill_01";

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;

private:
    eng::Routine StartWindow();
    eng::Routine StartFail();
    void DestroyFlight();
    glm::quat AimRotation(float z) const;
    void MountPunch(const std::string& name);
    int FaceSlot() const;

    // Content.
    eng::Ref<eng::SceneObject> rotateArm;   ///< the arm turned towards the aim at a launch and back to rest after
    eng::Ref<eng::SceneObject> rotateHead;  ///< where a head launch starts (the build's head-launch setting)
    eng::Ref<eng::SceneObject> launchPos;   ///< the fist held in the hand, hidden while it flies
    eng::Ref<eng::SceneObject> body;        ///< the body part blood bursts from when the player dies
    eng::Ref<eng::SceneObject> leftWrist;   ///< where the fist starts its flight, and where the drawn arm begins
    eng::Ref<eng::SceneObject> charObj;     ///< the character's model, whose bodies become its ragdoll
    eng::Ref<eng::SceneObject> headObj;     ///< the head, hidden while it flies as the launched head
    /// The template of the flying head, launched in place of the fist with the head-launch setting
    eng::Asset<eng::Template> launchHead;
    bool ch3D = true;      ///< the model is 3D: the arm turns in world space, not in its parent's
    bool rotateX = false;  ///< the aim turns the arm about the x axis
    bool rotateY = false;  ///< the aim turns the arm about the y axis
    bool rotateZ = true;   ///< the aim turns the arm about the z axis (the first of x, y, z that is set wins)

    // Run-time.
    eng::Ref<eng::Rigidbody2D> rig;
    Ragdoll ragdoll;
    eng::Ref<eng::MeshRenderer> headMesh;
    std::shared_ptr<eng::Texture> baseFacial;
    eng::Ref<eng::Animation> animator;
    glm::vec3 armRot{0};
    bool init = false;
    bool isDie = false;
    bool isDrop = false;
    eng::Ref<MissileMovement> missileMove;
    eng::Ref<eng::SceneObject> trPunch, punch;
    bool isDrillPunch = false;
};
