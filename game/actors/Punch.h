#pragma once
#include <glm/vec3.hpp>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "game/base/Enums.h"

class Drill;
class Weapon;
namespace eng {
class CircleCollider2D;
class Collider2D;
class RepeatStamp;
class Template;
}  // namespace eng

/// The striking end of a launched weapon: on a contact it blows (blast
/// effect, crater, shake, return) or, against a shield, just returns.
class Punch : public eng::Component {
    RH_COMPONENT(Punch)
public:
    void Describe(eng::Fields& f) override;

    void SetDrillPunch();
    void SetWeapon(Weapon* weapon);
    void DrillEffectOff();
    Drill* GetDrill() const { return drill.get(); }
    eng::SceneObject* LoadWeapon() const { return loadWeapon.get(); }
    void OnTriggerShield();
    void Return();
    void OnExplosionPunch(eng::SceneObject* other);
    void End();

    WeaponType GetWeaponType() const { return weaponType; }
    bool IsDrillPunch() const { return isDrillPunch; }
    bool IsCollision() const { return isCollision; }
    bool IsInit() const { return isInit; }

    /// The launching character or a bystander, or a part of one: the start window passes these.
    static bool PartOfCharacter(const eng::SceneObject* o);
    /// Where a fist launched from this wrist starts: the wrist, or the first solid
    /// thing of the world on the arm between the shoulder and it.
    static glm::vec3 StartClearOfWorld(const glm::vec3& shoulder, const glm::vec3& wrist);

    static constexpr float START_WINDOW = 0.12f;      ///< seconds the fist passes through everything
    static constexpr float HEAD_START_WINDOW = 0.2f;  ///< the same for a launched head

protected:
    void OnEnable() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

private:
    eng::Routine StartWindow();
    eng::CircleCollider2D* Circle() const;
    bool IsRocket() const;
    void StartFlightReturn();
    eng::SceneObject* Carry(const eng::Template& model);
    bool Drilling() const;
    bool MeetsWorldInStartWindow(const eng::Collider2D& other) const;

    eng::Ref<eng::SceneObject> punch;  ///< the normal punch model
    WeaponType weaponType = WeaponType::Punch;
    eng::Ref<eng::SceneObject> loadWeapon;
    eng::Ref<Drill> drill;
    eng::Ref<eng::RepeatStamp> repeatStamp;
    bool stampFound = false;
    bool isCollision = false;
    bool isInit = false;
    bool isDrillPunch = false;
};
