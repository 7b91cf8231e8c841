/*
 * Flies a launched weapon out under the joystick and home along its own path. Update only turns
 * the object; LateUpdate then moves it along its new heading and adds the position to the line,
 * which serves as both the drawn arm and the route back. StartReturn switches both methods to the
 * way home, where points are removed as they are passed. With none left to pass, the player is put
 * back to idle and the object destroyed. SetPosZ has to come before the first AddLinePoint.
 */
#include "game/actors/MissileMovement.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Joystick.h"
#include "game/actors/Enemy.h"
#include "game/actors/GameAbove.h"
#include "game/actors/Person.h"
#include "game/actors/Player.h"
#include "game/actors/Punch.h"
#include "game/actors/StageAbove.h"
#include "game/actors/SteerAbove.h"
#include "game/resources/ResourceManager.h"

void MissileMovement::Describe(eng::Fields& f) {
    f("launchObj", launchObj);
    f("lineRenderer", lineRenderer);
    f("particleSystem", particleSystem);
    f("meshRenderer", meshRenderer);
    f("speed", speed);
    f("backSpeed", backSpeed);
    f("handBackSpeed", handBackSpeed);
}

void MissileMovement::Start() {
    auto* steer = SteerAbove::Get();
    joystick = steer ? steer->Joystick() : nullptr;
    if (!joystick) joystick = Owner()->GetScene()->FindObjectOfType<eng::Joystick>(true);
    enemies.clear();
    // Taken once: an enemy that joins the stage later is not in this list.
    enemies = StageAbove::Get()->StageEnemies();
}

int MissileMovement::LinePointCount() const {
    return lineRenderer ? static_cast<int>(lineRenderer->positions.size()) : 0;
}

glm::vec3 MissileMovement::LinePoint(int i) const {
    return lineRenderer->positions[static_cast<size_t>(i)];
}

void MissileMovement::SetMaterial() {
    if (!lineRenderer) return;
    if (auto m = ResourceManager::instance()->GetMaterial()) lineRenderer->SetSharedMaterial(0, m);
}

void MissileMovement::SetFacial(std::shared_ptr<eng::Texture> texture) {
    if (!meshRenderer) return;
    if (auto* m = meshRenderer->GetMaterial(meshRenderer->MaterialCount() >= 2 ? 1 : 0)) m->mainTexture = texture;
}

void MissileMovement::SetPosZ(float z) {
    posZ = z;
    if (launchObj) launchObj->GetTransform()->SetLocalPosition({0, 0, z + 2.2f});
}

void MissileMovement::AddLinePoint(const glm::vec3& point) {
    // The point's own z is dropped for posZ, so the line stays flat at one depth while the fist
    // flies at FLIGHT_Z.
    if (lineRenderer) lineRenderer->positions.push_back({point.x, point.y, posZ});
}

void MissileMovement::StartReturn(WeaponType) {
    if (back) return;
    back = true;
    if (auto* p = GameAbove::Get()->GetPlayer()) p->SetFacial(FacialType::None);
    // Index of the last point. With no line this is -1, so Update stops turning and LateUpdate
    // goes straight to the homecoming.
    curBack = LinePointCount() - 1;
    if (auto* c = GetComponent<eng::Collider2D>()) c->SetEnabled(false);
    if (particleSystem) particleSystem->Stop();
}

void MissileMovement::Update() {
    glm::vec3 d{0};
    if (back) {
        if (curBack < 1) return;
        // Points from the earlier point to the later one, the outward direction, so the fist keeps
        // facing away from the player while it travels back.
        d = LinePoint(curBack) - LinePoint(curBack - 1);
    } else {
        const glm::vec2 dir = joystick ? joystick->Direction() : glm::vec2(0);
        if (dir.x == 0 && dir.y == 0) return;  // released: keep the heading
        joyVec = {dir.x, dir.y, 0};
        d = joyVec;
    }
    if (d.x == 0 && d.y == 0) return;
    // The angle is measured from up, not from the x axis, because the object flies along its Up.
    // Steering right, d = (1, 0), gives atan2(1, 0) = 90 and so -90 degrees, a clockwise quarter
    // turn.
    const float deg = -glm::degrees(std::atan2(d.x, d.y));
    glm::quat target = glm::angleAxis(glm::radians(deg), glm::vec3(0, 0, 1));
    const glm::quat cur = GetTransform()->Rotation();
    // A quaternion and its negative are the same turn; taking the nearer one makes the blend below
    // go the short way round.
    if (glm::dot(cur, target) < 0) target = -target;
    // A fixed fraction a frame: the easing follows the frame rate.
    GetTransform()->SetRotation(glm::normalize(cur + (target - cur) * TURN_EASE));
}

void MissileMovement::LateUpdate() {
    eng::Transform* t = GetTransform();
    const float dt = eng::Time::DeltaTime();
    if (!back) {
        glm::vec3 p = t->Position() + t->Up() * (speed * dt);
        p.z = FLIGHT_Z;
        t->SetPosition(p);
        AddLinePoint(p);
        SetEnemyMotion();
        return;
    }
    SetEnemyMotion();
    float step = backSpeed * dt;
    while (curBack > 0) {
        const glm::vec3 pt = LinePoint(curBack - 1);
        const glm::vec3 target{pt.x, pt.y, FLIGHT_Z};
        const glm::vec3 pos = t->Position();
        const float dist = glm::length(target - pos);
        if (step <= dist) {
            // When the frame time is zero and the fist stands on the point, step and dist are both
            // 0; the test avoids dividing by zero.
            t->SetPosition(pos + (target - pos) * (dist > 0 ? step / dist : 0.0f));
            return;
        }
        --curBack;
        // Popped together with the decrement, so curBack stays the index of the last point.
        // lineRenderer was set when the return began, as curBack can be above 0 only with two or
        // more points.
        lineRenderer->positions.pop_back();
        step -= dist;
    }
    // Home at the wrist. A bystander carried home is set down beside the player, saved.
    if (auto* p = GameAbove::Get()->GetPlayer()) {
        // Must come before Destroy: a carried bystander is a child of this object until Saved
        // moves it out, and would be destroyed with it.
        for (auto* person : Owner()->GetComponentsInChildren<Person>(true))
            person->Saved(p->GetTransform()->Position());
        p->SetIdle();
        if (auto* punch = GetComponent<Punch>(); punch && punch->IsDrillPunch()) p->SetPunch();
    }
    Owner()->GetScene()->Destroy(Owner());
    SetEnabled(false);
}

void MissileMovement::SetEnemyMotion() {
    const float scare = StageAbove::Get()->ScareMinDistance();
    const glm::vec3 me = GetTransform()->Position();
    for (auto& e : enemies) {
        if (!e || e->isDie) continue;
        // Measured in the stage plane: the fist flies in front of the characters.
        const glm::vec3 gap = e->GetTransform()->Position() - me;
        const float dist = std::sqrt(gap.x * gap.x + gap.y * gap.y);
        // On the way back distance no longer counts, and every living enemy in the list dances.
        if (dist < scare && !back) {
            e->SetMotion(MotionType::Scare);
            e->SetScareFacialRotate();
        } else {
            e->SetMotion(MotionType::Dance);
        }
    }
}
