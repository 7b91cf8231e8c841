/*
 * Checks which contact events reach which object, in what order and with what data, when colliders
 * meet, part, change kind or vanish. A ContactLog on an object records the events sent to it as
 * text such as "enter:Ground", together with the collision; the tests move bodies by velocity or
 * by transform, step the world and compare the sequence. Steps run at 1/50 s, so a speed divided
 * by 50 is the distance per step. Solid contacts log enter and exit, triggers log trigger-enter
 * and trigger-exit, and the two kinds are counted apart.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace eng;
using test::ContactLog;
using test::PhysicsScene;

namespace {
// The log sits on the component's object and belongs to it, so the returned pointer must not be
// used once that object is destroyed.
ContactLog* Watch(Component* c) {
    return c->Owner()->AddComponent<ContactLog>();
}
}  // namespace

TEST(Contacts, AHandlerSeesTheContactPointAndRelativeSpeedOfAKnownImpact) {
    struct Case {
        float speed;
        bool above;
    };
    // The relative speed must read exactly the approach speed, so a threshold of 1 splits these two.
    for (Case c : {Case{1.0f, false}, Case{1.05f, true}}) {
        PhysicsScene ps("contact-speed");
        Physics2D::SetGravity({0, 0});
        ps.Box("Ground", {0, -0.5f}, {10, 1});
        // The ball's lowest point starts 0.6 - 0.25 = 0.35 above the ground. At 1 unit per second
        // it lands after about 18 steps, well within the 40 that run.
        auto* ball = ps.Ball("Ball", {0.5f, 0.6f}, 0.25f);
        ball->AttachedRigidbody()->SetVelocity({0, -c.speed});
        auto* log = Watch(ball);
        ps.Steps(40);
        // Stops here if nothing was recorded, since the next line takes the first entry.
        ASSERT_EQ(log->Count("enter"), 1) << c.speed;
        const Collision2D& col = log->entries.front().collision;
        EXPECT_EQ(col.gameObject->Name(), "Ground");
        EXPECT_EQ(col.otherCollider, ball);
        // The ground has a collider but no rigid body, so there is none to name.
        EXPECT_EQ(col.rigidbody, nullptr);
        EXPECT_EQ(glm::length(col.relativeVelocity) > 1.0f, c.above) << glm::length(col.relativeVelocity);
        EXPECT_NEAR(glm::length(col.relativeVelocity), c.speed, 1e-5f);
        ASSERT_EQ(col.ContactCount(), 1);
        EXPECT_NEAR(col.GetContact(0).point.x, 0.5f, 1e-3f);
        EXPECT_NEAR(col.GetContact(0).point.y, 0.0f, 0.03f);
        EXPECT_NEAR(col.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    }
}

TEST(Contacts, BothSidesAndTheBodysObjectHearOfTheCollision) {
    PhysicsScene ps("contact-sides");
    auto* ground = ps.Box("Ground", {0, -0.5f}, {10, 1});
    auto* body = ps.Object("Body", {0, 1});
    ps.Body(body);
    // The collider sits on the child and the rigid body on the parent. Both objects are expected
    // to hear of the hit.
    auto* part = ps.Object("Part", {0, 1}, body);
    part->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    auto* bodyLog = body->AddComponent<ContactLog>();
    auto* partLog = part->AddComponent<ContactLog>();
    auto* groundLog = Watch(ground);
    ps.Steps(50);
    EXPECT_EQ(bodyLog->Sequence(), std::vector<std::string>{"enter:Ground"});
    EXPECT_EQ(partLog->Sequence(), std::vector<std::string>{"enter:Ground"});
    // The ground is told the object that carries the collider, not the one that carries the body;
    // the body is reached through the collision's rigidbody.
    ASSERT_EQ(groundLog->Sequence(), std::vector<std::string>{"enter:Part"});
    EXPECT_EQ(groundLog->entries[0].collision.rigidbody, body->GetComponent<Rigidbody2D>());
    // The normal points towards the object that receives the event, so the ground sees it
    // downwards while a ball resting on top sees it upwards.
    EXPECT_NEAR(groundLog->entries[0].collision.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_LT(body->GetTransform()->Position().y, 0.3f);  // the pose was written back
}

TEST(Contacts, AHandlerMayDestroyCreateAndRetypeBodiesMidDispatch) {
    PhysicsScene ps("contact-destroy");
    Physics2D::SetGravity({0, 0});
    auto* ground = ps.Box("Ground", {0, -0.5f}, {10, 1});
    auto* a = ps.Ball("A", {-1, 0.3f}, 0.25f);
    auto* b = ps.Ball("B", {1, 0.3f}, 0.25f);
    // Each ball is 0.05 above the ground and moves 0.04 a step, so both land in the same step.
    // That makes the handler destroy a ball whose own landing falls in the step being reported.
    a->AttachedRigidbody()->SetVelocity({0, -2});
    b->AttachedRigidbody()->SetVelocity({0, -2});
    auto* aLog = Watch(a);
    auto* bLog = Watch(b);
    auto* groundLog = Watch(ground);
    Ref<SceneObject> spawned, objA(a->Owner()), objB(b->Owner());
    // Returning early for the spawned ball ends the chain; otherwise its landing would change
    // types, destroy and spawn once more. The lambda holds locals by reference, so they have to
    // live until the last step has run.
    groundLog->onEnter = [&](const Collision2D& c) {
        // Whoever lands first takes the other with it and leaves a new body behind.
        if (c.gameObject->Name() == "Spawned") return;
        SceneObject* other = c.gameObject == objA.get() ? objB.get() : objA.get();
        c.rigidbody->SetBodyType(RigidbodyType2D::Kinematic);
        ps.scene().DestroyImmediate(other);
        auto* s = ps.Ball("Spawned", {5, 0.3f}, 0.25f);
        s->AttachedRigidbody()->SetVelocity({0, -2});
        spawned = s->Owner();
    };
    ps.Steps(30);
    // The first to land took the other with it; turned kinematic it leaves the ground (no contact with static).
    ASSERT_FALSE(groundLog->entries.empty());
    // Which ball is reported first is not fixed, so the name is read from the log and the
    // expectations are built from it.
    const std::string first = groundLog->entries[0].other;
    EXPECT_EQ(groundLog->Sequence(), (std::vector<std::string>{"enter:" + first, "exit:" + first, "enter:Spawned"}));
    EXPECT_TRUE(spawned);
    // Only the survivor's log may be read; the other one belonged to the destroyed ball.
    ContactLog* survivor = first == "A" ? aLog : bLog;
    EXPECT_EQ(survivor->Sequence(), (std::vector<std::string>{"enter:Ground", "exit:Ground"}));
}

TEST(Contacts, TriggerBeginAndEndPairUpWhateverMovesThroughIt) {
    struct Case {
        const char* name;
        RigidbodyType2D type;
        float speed;  ///< units per second
        bool byTransform;
    };
    // At speed 150 the mover covers 3 units a step, 60 times the zone's thickness of 0.05. At
    // speed 5 it covers 0.1 a step and needs about 120 steps for the 12 units.
    for (Case c : {Case{"dynamic", RigidbodyType2D::Dynamic, 5, false},
                   Case{"kinematic by transform", RigidbodyType2D::Kinematic, 5, true},
                   Case{"fast kinematic", RigidbodyType2D::Kinematic, 150, true},
                   Case{"fast dynamic", RigidbodyType2D::Dynamic, 150, false}}) {
        PhysicsScene ps("contact-trigger");
        Physics2D::SetGravity({0, 0});
        // A thin static trigger: a fast mover passes it between two steps.
        auto* zone = ps.Box("Zone", {0, 0}, {0.05f, 4}, true);
        auto* mover = ps.Ball("Mover", {-6, 0}, 0.1f, c.type);
        auto* rb = mover->AttachedRigidbody();
        if (!c.byTransform) rb->SetVelocity({c.speed, 0});
        auto* zoneLog = Watch(zone);
        auto* moverLog = Watch(mover);
        // The loop ends once the mover is past x = 6, with 150 steps as a limit in case it never
        // gets there.
        for (int i = 0; i < 150 && mover->GetTransform()->Position().x < 6; ++i) {
            // The shift per step matches what the same speed would give as a velocity, so the
            // cases differ only in how the body is moved.
            if (c.byTransform) mover->GetTransform()->Translate(glm::vec3(c.speed / 50.0f, 0, 0));
            ps.Steps(1);
        }
        // Two more steps leave time for the exit to be reported after the mover has left.
        ps.Steps(2);
        EXPECT_EQ(zoneLog->Sequence(), (std::vector<std::string>{"trigger-enter:Mover", "trigger-exit:Mover"}))
            << c.name;
        EXPECT_EQ(moverLog->Sequence(), (std::vector<std::string>{"trigger-enter:Zone", "trigger-exit:Zone"}))
            << c.name;
    }
}

TEST(Contacts, ABodyOutOfTheSimulationReceivesNothing) {
    PhysicsScene ps("contact-simulated");
    ps.Box("Ground", {0, -0.5f}, {10, 1});
    ps.Box("Zone", {0, 1}, {2, 2}, true);
    auto* ball = ps.Ball("Ball", {0, 1.5f}, 0.25f);
    auto* rb = ball->AttachedRigidbody();
    rb->SetSimulated(false);
    auto* log = Watch(ball);
    ps.Steps(50);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_FLOAT_EQ(ball->GetTransform()->Position().y, 1.5f);
    // The ball's centre is at this very point, so finding the zone shows that queries pass over a
    // body that is not simulated as well.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1.5f}, 1u << 0)->Owner()->Name(), "Zone");

    rb->SetSimulated(true);
    ps.Steps(60);
    // There is no trigger-exit: the zone reaches from y = 0 to 2 and the ball comes to rest inside
    // it, at about 0.25.
    EXPECT_EQ(log->Sequence(), (std::vector<std::string>{"trigger-enter:Zone", "enter:Ground"}));
}

TEST(Contacts, SwitchingAColliderToTriggerAndBackTakesEffectOnTheNextStep) {
    PhysicsScene ps("contact-toggle");
    auto* ground = ps.Box("Ground", {0, -0.5f}, {10, 1});
    auto* ball = ps.Ball("Ball", {0, 0.3f}, 0.25f);
    auto* log = Watch(ball);
    ps.Steps(30);
    ASSERT_EQ(log->Sequence(), std::vector<std::string>{"enter:Ground"});

    ground->SetTrigger(true);
    ps.Steps(1);
    // Within the one step, the solid contact ends before the trigger touch begins.
    EXPECT_EQ(log->Sequence(), (std::vector<std::string>{"enter:Ground", "exit:Ground", "trigger-enter:Ground"}));
    ps.Steps(10);
    // Resting on solid ground, its centre would be at 0.25.
    EXPECT_LT(ball->GetTransform()->Position().y, 0.2f);  // falling through

    log->entries.clear();
    ground->SetTrigger(false);
    ps.Steps(1);
    // Just the first entry is checked, as the ball is still within the ground and a solid contact
    // may follow in the same step.
    EXPECT_EQ(log->Sequence().front(), "trigger-exit:Ground");
}

TEST(Contacts, DisablingOrDestroyingAColliderEndsItsTouches) {
    PhysicsScene ps("contact-disable");
    auto* ground = ps.Box("Ground", {0, -0.5f}, {10, 1});
    auto* zone = ps.Box("Zone", {3, 0.5f}, {1, 1}, true);
    auto* ball = ps.Ball("Ball", {0, 0.3f}, 0.25f);
    auto* other = ps.Ball("Other", {3, 0.5f}, 0.25f, RigidbodyType2D::Kinematic);
    auto* groundLog = Watch(ground);
    auto* zoneLog = Watch(zone);
    ps.Steps(20);
    ASSERT_EQ(groundLog->Count("enter"), 1);
    ASSERT_EQ(zoneLog->Count("trigger-enter"), 1);
    ball->SetEnabled(false);
    // The zone's log goes with its object, so it is checked above and left alone from here on.
    ps.scene().DestroyImmediate(zone->Owner());
    ps.Steps(1);
    // One step after the collider is switched off, the ground has been told of the end, though the
    // ball never moved away.
    EXPECT_EQ(groundLog->Sequence(), (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
    EXPECT_TRUE(other);  // the kinematic ball outlived the zone it sat in
}

TEST(Contacts, ADynamicBodyMovedByItsTransformStillCollides) {
    PhysicsScene ps("contact-moved");
    Physics2D::SetGravity({0, 0});
    auto* wall = ps.Box("Wall", {3, 0}, {0.5f, 4});
    auto* fist = ps.Ball("Fist", {0, 0}, 0.2f);
    fist->AttachedRigidbody()->SetBullet(true);
    auto* log = Watch(wall);
    for (int i = 0; i < 40; ++i) {
        // Each shift is 0.2, and the fist meets the wall's face when its centre reaches 2.75 - 0.2
        // = 2.55, after about 13 of the 40 steps. The count of 1 also rules out a second enter in
        // the steps that follow.
        fist->GetTransform()->Translate(glm::vec3(0.2f, 0, 0));
        ps.Steps(1);
    }
    EXPECT_EQ(log->Count("enter"), 1);
}

TEST(Contacts, AFullKinematicBodyReportsSolidContactsWithStaticColliders) {
    PhysicsScene ps("contact-kinematic");
    auto* wall = ps.Box("Wall", {3, 0}, {0.5f, 4});
    auto* fist = ps.Ball("Fist", {0, 0}, 0.2f, RigidbodyType2D::Kinematic);
    // A kinematic body gets no solid contacts with static colliders by default; this setting asks
    // for them.
    fist->AttachedRigidbody()->SetUseFullKinematicContacts(true);
    auto* wallLog = Watch(wall);
    auto* fistLog = Watch(fist);
    for (int i = 0; i < 20; ++i) {
        fist->GetTransform()->Translate(glm::vec3(0.25f, 0, 0));
        ps.Steps(1);
    }
    ASSERT_EQ(wallLog->Count("enter"), 1);
    ASSERT_EQ(fistLog->Count("enter"), 1);
    const Collision2D& c = fistLog->entries[0].collision;
    // Carried by its transform, the body has no velocity of its own to report.
    EXPECT_NEAR(glm::length(c.relativeVelocity), 0.0f, 0.01f);
    // The wall is 0.5 thick around x = 3, so the struck face lies at 2.75.
    EXPECT_NEAR(c.GetContact(0).point.x, 2.75f, 0.05f);
}

TEST(Contacts, AKinematicBodyMovedByItsVelocityReportsThatVelocity) {
    PhysicsScene ps("contact-kinematic-velocity");
    auto* wall = ps.Box("Wall", {3, 0}, {0.5f, 4});
    auto* fist = ps.Ball("Fist", {0, 0}, 0.2f, RigidbodyType2D::Kinematic);
    fist->AttachedRigidbody()->SetUseFullKinematicContacts(true);
    // 12.5 / 50 = 0.25 per step, the same advance as a transform shift of 0.25, but here the body
    // owns the speed and has to report it.
    fist->AttachedRigidbody()->SetVelocity({12.5f, 0});
    auto* fistLog = Watch(fist);
    (void)wall;
    ps.Steps(20);
    ASSERT_EQ(fistLog->Count("enter"), 1);
    EXPECT_NEAR(glm::length(fistLog->entries[0].collision.relativeVelocity), 12.5f, 0.01f);
}

TEST(Contacts, AColliderSwitchedOnWhereItsBodyWasJustMovedSitsThere) {
    // A pooled blast: placed by its transform and switched on in the same frame.
    PhysicsScene ps("contact-pooled");
    Physics2D::SetGravity({0, 0});
    auto* target = ps.Box("Target", {4, 0}, {0.5f, 0.5f});
    auto* blast = ps.Ball("Blast", {0, 0}, 0.5f, RigidbodyType2D::Kinematic);
    blast->AttachedRigidbody()->SetUseFullKinematicContacts(true);
    blast->SetEnabled(false);
    auto* log = target->Owner()->AddComponent<ContactLog>();
    // Stepping first lets the physics side settle with the blast at the origin, so a stale pose
    // would show up in what follows.
    ps.Steps(2);
    blast->GetTransform()->SetPosition({4, 0.2f, 0});
    blast->SetEnabled(true);
    ps.Steps(1);
    // At its old place the blast would end at x = 0.5, far from the target, whose left face is at
    // 3.75. An enter after one step means the collider was switched on at the new place.
    EXPECT_EQ(log->Sequence(), std::vector<std::string>{"enter:Blast"});
    const auto [lo, hi] = blast->Bounds();
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 4, 1e-3f);
}

// A fist passes into the ground as a trigger and turns solid deep inside:
// whatever the ground is made of, it is then in a collision with it, and stays.
TEST(Contacts, ATriggerTurnedSolidInsideTheGroundCollidesWithIt) {
    const std::vector<glm::vec2> ccw = {{-5, -4}, {5, -4}, {5, 0}, {-5, 0}};
    // The same outline in reverse order; the result must not depend on which way the loop is
    // wound.
    const std::vector<glm::vec2> cw(ccw.rbegin(), ccw.rend());
    for (const char* kind : {"box", "loop-ccw", "loop-cw"}) {
        PhysicsScene ps("contact-inside");
        auto* ground = ps.Object("Ground", {0, 0});
        if (std::string(kind) == "box") {
            // Centred at -2 with height 4, the box fills y from -4 to 0, the same region that the
            // loops enclose.
            ground->GetTransform()->SetPosition({0, -2, 0});
            ground->AddComponent<BoxCollider2D>()->SetSize({10, 4});
        } else {
            ground->AddComponent<ChainCollider2D>()->SetPoints(std::string(kind) == "loop-cw" ? cw : ccw, true);
        }
        auto* fist = ps.Ball("Fist", {0, 1}, 0.3f, RigidbodyType2D::Kinematic);
        fist->AttachedRigidbody()->SetUseFullKinematicContacts(true);
        fist->SetTrigger(true);
        auto* log = Watch(fist);
        // A step follows each shift, so the simulation sees the fist at each depth on the way down
        // and not just at the end.
        auto down = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                fist->GetTransform()->Translate(glm::vec3(0, -0.25f, 0));
                ps.Steps(1);
            }
        };
        down(12);  // its centre 2 units down, as far from the surface as from the bottom
        // The fist has a radius of 0.3 and is 2 units from the loop's nearest line, yet no
        // trigger-exit may appear: being enclosed counts as touching.
        EXPECT_EQ(log->Sequence(), std::vector<std::string>{"trigger-enter:Ground"}) << kind;
        fist->SetTrigger(false);
        down(1);
        // The change of kind closes the trigger touch first and then opens a solid one, even
        // though the fist is not crossing any surface.
        EXPECT_EQ(log->Sequence(),
                  (std::vector<std::string>{"trigger-enter:Ground", "trigger-exit:Ground", "enter:Ground"}))
            << kind;
        down(2);
        // The sequence already holds a trigger-exit, so this count covers solid exits alone.
        EXPECT_EQ(log->Count("exit"), 0) << kind;
    }
}

// A blast's collider names whom it strikes without shoving them: a body inside its
// circle behind a wall hears of the blow and stays on its side of the wall.
TEST(Contacts, AColliderThatDoesNotPushStillReportsItsBlows) {
    for (bool pushes : {true, false}) {
        PhysicsScene ps("contact-nopush");
        // The wall spans x from 0.8 to 1.2, and the limb's right side is at 0.75, so the two do
        // not touch at the start.
        ps.Box("Wall", {1.0f, 0}, {0.4f, 6});
        auto* limb = ps.Ball("Limb", {0.6f, 0}, 0.15f);
        // Without gravity the limb stays at rest, so any speed found later must come from the
        // blast.
        limb->AttachedRigidbody()->SetGravityScale(0);
        auto* limbLog = Watch(limb);
        ps.Steps(2);
        // With radius 2.5 around x = 2.5 the circle reaches back to x = 0, beyond the wall and
        // right over the limb.
        auto* blast = ps.Ball("Blast", {2.5f, 0}, 2.5f, RigidbodyType2D::Kinematic);
        blast->AttachedRigidbody()->SetUseFullKinematicContacts(true);
        blast->SetPushes(pushes);
        ps.Steps(15);
        // The blow has to be reported once in both cases; switching the push off must not silence
        // it.
        EXPECT_EQ(limbLog->Count("enter"), 1) << (pushes ? "pushing" : "not pushing");
        if (!pushes) {
            EXPECT_LT(limb->AttachedRigidbody()->Position().x, 0.8f) << "still on its side of the wall";
            EXPECT_LT(limb->AttachedRigidbody()->Speed(), 0.01f) << "not shoved";
        }
    }
}
