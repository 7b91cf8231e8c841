/*
 * Answers a contact in one of two ways, chosen by isCollisionPunch: when it is off, explosions
 * push the body; when it is on, a punch works the Switch on the same object. Other contacts do
 * nothing.
 */
#include "game/actors/Struct.h"

#include "engine/content/Fields.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Transform.h"
#include "game/actors/Explosion.h"
#include "game/actors/ExplosionForce.h"
#include "game/actors/GameAbove.h"
#include "game/actors/Switch.h"

void Struct::Describe(eng::Fields& f) {
    f("isCollisionPunch", isCollisionPunch);
}

void Struct::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (!c.gameObject) return;
    // Without a contact point, the other body's position tells the side it came from.
    const glm::vec3 p =
        c.contacts.empty() ? c.gameObject->GetTransform()->Position() : glm::vec3(c.contacts.front().point, 0);
    if (c.gameObject->CompareTag("Explosion") && !isCollisionPunch) {
        // These defaults stand when the tagged object has no Explosion component.
        float force = Explosion::DEFAULT_FORCE, radius = Explosion::DEFAULT_RADIUS, uplift = Explosion::DEFAULT_UPLIFT;
        if (auto* e = c.gameObject->GetComponent<Explosion>()) {
            force = e->AddForceStruct();
            radius = e->ExplosionRadius();
            uplift = e->UpliftModifier();
        }
        GameAbove::Get()->Vibrate();
        if (auto* body = GetComponent<eng::Rigidbody2D>())
            ExplosionForce::AddExplosionForce2(body, force, c.gameObject->GetTransform()->Position(), radius, uplift,
                                               true);
    } else if (c.gameObject->CompareTag("Punch") && isCollisionPunch) {
        auto* sw = GetComponent<Switch>();
        if (sw && sw->GetSwitchType() == SwitchType::HingeUseMotor)
            if (auto* hinge = GetComponent<eng::HingeJoint2D>()) {
                eng::JointMotor2D motor = hinge->Motor();
                // A contact at x = 2 on a structure at x = 3 came from the left, so a speed of 50
                // becomes -50; from the right the sign stays.
                if (GetTransform()->Position().x > p.x) motor.motorSpeed = -motor.motorSpeed;
                hinge->SetMotor(motor);
            }
        // Comes after the motor speed is set, because for HingeUseMotor this call starts the
        // motors of the switch's targets. It does nothing if the switch is already on.
        if (sw) sw->SwitchOn();
    }
}
