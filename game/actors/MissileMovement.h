#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

class Enemy;
namespace eng {
class Joystick;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Texture;
}  // namespace eng

/// The flight of a launched weapon: forward at a constant speed, steered by
/// the joystick, drawing the arm as a line of one point a frame, and back
/// along that line when told to return.
class MissileMovement : public eng::Component {
    RH_COMPONENT(MissileMovement)
public:
    void Describe(eng::Fields& f) override;

    void SetMaterial();
    void SetFacial(std::shared_ptr<eng::Texture> texture);
    void SetPosZ(float z);
    void AddLinePoint(const glm::vec3& point);
    void StartReturn(WeaponType weaponType = WeaponType::None);
    void SetEnemyMotion();

    /// The steering direction (x, y, 0), length at most 1.
    const glm::vec3& Dir() const { return joyVec; }
    bool Returning() const { return back; }
    int LinePointCount() const;

    static constexpr float FLIGHT_Z = -3;  ///< depth of the flying object
    static constexpr float TURN_EASE = 0.3f;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    glm::vec3 LinePoint(int i) const;

    eng::Ref<eng::SceneObject> launchObj;  ///< the flying fist's picture, held 2.2 in front of the arm's line
    /// The drawn arm: one point a frame along the flight, taken back point by point on the return
    eng::Ref<eng::LineRenderer> lineRenderer;
    eng::Ref<eng::ParticleSystem> particleSystem;  ///< the trail behind the fist, stopped when it turns back
    /// The fist's mesh, whose face picture follows the player's expression
    eng::Ref<eng::MeshRenderer> meshRenderer;
    float speed = 14;      ///< units per second
    float backSpeed = 30;  ///< units per second
    /// Read by nothing: the fist comes back at backSpeed (kept so templates that set it still load)
    float handBackSpeed = 20;

    float posZ = 0;
    bool back = false;
    int curBack = 0;
    glm::vec3 joyVec{0, 1, 0};
    eng::Ref<eng::Joystick> joystick;
    std::vector<eng::Ref<Enemy>> enemies;
};
