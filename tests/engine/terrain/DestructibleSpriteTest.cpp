/*
 * Checks destructible ground in a running physics scene: holes stamped into alpha masks, the
 * colliders built from those masks, and the fixtures, explosions and liquid that go with them. A
 * stamp changes the mask at once, so IsSolidAt and SolidArea answer right after it, while loops,
 * boxes and mass follow at the next physics step. That is why Steps comes between a cut and a look
 * at the colliders. Fifty steps make one second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/terrain/DestructibleFixture.h"
#include "engine/terrain/DestructibleSprite.h"
#include "engine/terrain/ExplosionStamp.h"
#include "engine/terrain/FixtureGroup.h"
#include "engine/terrain/LiquidEmitter.h"
#include "engine/terrain/RepeatStamp.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace eng;
using test::ContactLog;
using test::PhysicsScene;

namespace {
// Builds a fully solid slab centred on pos: 4 × 1 units at 20 pixels a unit give a mask of 80 ×
// 20. The casts truncate, so a size that does not come out in whole pixels loses the fraction.
DestructibleSprite* Ground(PhysicsScene& ps, glm::vec2 pos, glm::vec2 size, float ppu = 20) {
    auto* o = ps.Object("Ground", pos);
    o->SetTag("Ground");
    auto* g = o->AddComponent<DestructibleSprite>();
    AlphaMask m(static_cast<int>(size.x * ppu), static_cast<int>(size.y * ppu), 255);
    g->SetMask(m, ppu);
    return g;
}

StampSettings Circle(float diameter) {
    StampSettings s;
    s.size = glm::vec2(diameter);
    return s;
}

/// Counts the calls content binds to it.
class Alarm : public Component {
    RH_COMPONENT(Alarm)
public:
    int rung = 0;
    void Describe(Fields& f) override {
        f.Handler("Ring", [this](int n) { rung += n; });
    }
};
}  // namespace

TEST(DestructibleSprite, AStampCutsAHoleThatAFallingBallPassesThrough) {
    PhysicsScene ps("terrain-hole");
    auto* ground = Ground(ps, {0, 0}, {4, 1});
    auto* ball = ps.Ball("Ball", {0, 1.5f}, 0.2f);
    ps.Steps(60);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.7f, 0.05f);  // resting on the top edge

    // The radius of 0.7 outreaches the slab's half height of 0.5, so the cut goes right through.
    // At the top and bottom edges the gap is 2 × √(0.49 − 0.25) ≈ 0.98 wide, enough for a ball 0.4
    // across.
    EXPECT_TRUE(ground->Stamp({0, 0}, Circle(1.4f)));
    EXPECT_FALSE(ground->IsSolidAt({0, 0}));
    EXPECT_TRUE(ground->IsSolidAt({1.5f, 0}));
    // A body at rest may be asleep, and a sleeping body does not fall until it is woken.
    ball->AttachedRigidbody()->WakeUp();
    ps.Steps(60);
    EXPECT_LT(ball->GetTransform()->Position().y, -2.0f);
}

TEST(DestructibleSprite, ARepeatStampDraggedAcrossTheGroundLeavesATunnel) {
    PhysicsScene ps("terrain-tunnel");
    auto* ground = Ground(ps, {0, 0}, {6, 2});
    ASSERT_EQ(ground->LoopCount(), 0);  // traced before the first step
    ps.Steps(1);
    EXPECT_EQ(ground->LoopCount(), 1);
    auto* drill = ps.Object("Drill", {-4, 0});
    drill->AddComponent<RepeatStamp>()->SetSettings(Circle(0.6f));
    // Forty moves of 0.2 take the drill from x = -4 to 4, past both ends of the ground at ±3, so
    // the cut splits the slab instead of leaving a closed hole.
    for (int i = 0; i < 40; ++i) {
        drill->GetTransform()->Translate(glm::vec3(0.2f, 0, 0));  // 10 units a second: faster than its size a step
        ps.Steps(1);
    }
    for (float x = -2.9f; x <= 2.9f; x += 0.1f) EXPECT_FALSE(ground->IsSolidAt({x, 0})) << x;
    EXPECT_TRUE(ground->IsSolidAt({0, 0.6f}));
    EXPECT_TRUE(ground->IsSolidAt({0, -0.6f}));
    EXPECT_EQ(ground->LoopCount(), 2);  // cut in two

    // A ball sent along the tunnel passes under the top half.
    Physics2D::SetGravity({0, 0});
    // The ball is 0.3 across in a tunnel 0.6 high. Without gravity, 5 units a second over 100
    // steps carry it 10 units, to about x = 6, if nothing stops it.
    auto* ball = ps.Ball("Ball", {-4, 0}, 0.15f);
    ball->AttachedRigidbody()->SetVelocity({5, 0});
    ps.Steps(100);
    EXPECT_GT(ball->GetTransform()->Position().x, 3.5f);
}

// Inside a crater the ground is not solid, though the crater lies within the
// ground's outline: a fist that turned solid there touches nothing.
TEST(DestructibleSprite, AFistInACraterIsOutOfTheGround) {
    PhysicsScene ps("terrain-crater-inside");
    auto* ground = Ground(ps, {0, -2}, {10, 4});
    // The ground spans y from -4 to 0 and the crater -3 to -1, so this is a closed cavity under
    // one unit of solid ground.
    ground->Stamp({0, -2}, Circle(2));
    auto* fist = ps.Ball("Fist", {0, 1}, 0.3f, RigidbodyType2D::Kinematic);
    // Box2D by default makes no contact between a kinematic body and a static one; without this,
    // the missing "enter" at the end would prove nothing.
    fist->AttachedRigidbody()->SetUseFullKinematicContacts(true);
    fist->SetTrigger(true);
    auto* log = fist->Owner()->AddComponent<ContactLog>();
    // Twelve moves of 0.25 bring the fist from y = 1 to -2. It touches the ground below 0.3,
    // leaves it below -1.3, and ends mid-crater with 0.7 units clear all round.
    for (int i = 0; i < 12; ++i) {
        fist->GetTransform()->Translate(glm::vec3(0, -0.25f, 0));
        ps.Steps(1);
    }
    EXPECT_EQ(log->Sequence(), (std::vector<std::string>{"trigger-enter:Ground", "trigger-exit:Ground"}));
    fist->SetTrigger(false);
    ps.Steps(2);
    EXPECT_EQ(log->Count("enter"), 0);
}

TEST(DestructibleSprite, AStampRetracesOnlyTheChunksItTouched) {
    PhysicsScene ps("terrain-chunks");
    auto* ground = Ground(ps, {0, 0}, {20, 8});
    ps.Steps(1);
    const int all = ground->ChunksTracedLastTime();
    // The ground's top is at y = 4, so this bites a notch out of the edge and the outline stays
    // one loop. A small stamp on a corner where chunks meet touches four of them, hence the limit
    // of 4.
    ground->Stamp({3, 4}, Circle(1));
    ps.Steps(1);
    EXPECT_GT(all, 20);
    EXPECT_LE(ground->ChunksTracedLastTime(), 4);
    EXPECT_EQ(ground->LoopCount(), 1);
    ground->Stamp({0, 0}, Circle(1));  // a hole inside
    ps.Steps(1);
    EXPECT_EQ(ground->LoopCount(), 2);
}

TEST(DestructibleSprite, SmallIslandsAndSliversLeftByAStampAreRemoved) {
    PhysicsScene ps("terrain-islands");
    auto* ground = Ground(ps, {0, 0}, {4, 4});
    StampSettings ring;
    ring.shape = StampShape::Box;
    // Four boxes around the centre leave a 0.1 × 0.1 island there (below the 0.02 units² limit).
    ring.size = {2, 0.95f};
    ground->Stamp({0, 0.55f}, ring);
    ground->Stamp({0, -0.55f}, ring);
    ring.size = {0.95f, 2};
    ground->Stamp({0.55f, 0}, ring);
    ground->Stamp({-0.55f, 0}, ring);
    EXPECT_FALSE(ground->IsSolidAt({0, 0}));
    // A cut that leaves a strip one pixel thick takes the strip too.
    StampSettings slit;
    slit.shape = StampShape::Box;
    slit.size = {1.0f, 0.4f};
    // The slits cover y from 1.075 to 1.475 and from 1.525 to 1.925, leaving 0.05 between them,
    // one pixel at 20 a unit. Both reach the ground's right side at x = 2, so they open into the
    // outline and add no second hole.
    ground->Stamp({1.5f, 1.275f}, slit);
    ground->Stamp({1.5f, 1.725f}, slit);
    EXPECT_FALSE(ground->IsSolidAt({1.5f, 1.5f}));
    ps.Steps(1);
    EXPECT_EQ(ground->LoopCount(), 2);  // the outline and one hole
}

TEST(DestructibleSprite, ReplacingThePictureKeepsTheColliders) {
    PhysicsScene ps("terrain-picture");
    auto* ground = Ground(ps, {0, 0}, {4, 1});
    ground->Stamp({-1, 0.5f}, Circle(0.5f));
    ps.Steps(1);
    const int shapes = ground->ShapeCount();
    const unsigned mask = ground->MaskVersion();
    const unsigned pic = ground->PictureVersion();
    ground->ReplacePicture("Image/Ground/Stone");
    // The ball drops at x = 1, clear of the notch at -1, and must rest at the top edge, 0.5, plus
    // its radius, 0.2.
    auto* ball = ps.Ball("Ball", {1, 1.5f}, 0.2f);
    ps.Steps(60);
    EXPECT_EQ(ground->Picture(), "Image/Ground/Stone");
    EXPECT_EQ(ground->PictureVersion(), pic + 1);
    EXPECT_EQ(ground->MaskVersion(), mask);
    EXPECT_EQ(ground->ShapeCount(), shapes);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.7f, 0.05f);
}

TEST(FixtureGroup, ReportsOnceWhenItsLastFixtureIsRemoved) {
    PhysicsScene ps("terrain-fixtures");
    // The template names Alarm by its type, so the type is registered before the text is
    // instantiated.
    ComponentRegistry::Register<Alarm>();
    auto t = Template::FromText(R"({
      "name": "Stage",
      "children": [
        { "name": "Alarm", "components": [ { "type": "Alarm" } ] },
        { "name": "Ground", "tag": "Ground",
          "components": [
            { "type": "DestructibleSprite", "maskSize": [6, 2], "maskPixelsPerUnit": 20 },
            { "type": "FixtureGroup",
              "onAllFixturesRemoved": [ { "target": "Alarm", "component": "Alarm", "handler": "Ring", "argument": 1 } ] } ],
          "children": [
            { "name": "Left", "position": [-2, 0], "components": [ { "type": "DestructibleFixture" } ] },
            { "name": "Right", "position": [2, 0], "components": [ { "type": "DestructibleFixture" } ] } ] }
      ] })");
    auto* root = Instantiate(*t);
    ASSERT_NE(root, nullptr);
    auto* alarm = root->Find("Alarm")->GetComponent<Alarm>();
    auto* group = root->Find("Ground")->GetComponent<FixtureGroup>();
    ps.Steps(2);
    EXPECT_EQ(group->Remaining(), 2);

    DestructibleSprite::StampAll({-2, 0}, Circle(0.8f));
    ps.Steps(2);
    EXPECT_EQ(alarm->rung, 0);
    // This stamp spans x from 1.7 to 1.9, short of the fixture's point at 2.
    DestructibleSprite::StampAll({1.8f, 0}, Circle(0.2f));  // near, not over it
    ps.Steps(2);
    EXPECT_EQ(alarm->rung, 0);
    DestructibleSprite::StampAll({2, 0}, Circle(0.8f));
    // No step runs between the cut and this check: removing the last fixture calls the handler
    // within StampAll itself.
    EXPECT_EQ(alarm->rung, 1);
    DestructibleSprite::StampAll({0, 0}, Circle(0.8f));
    ps.Steps(5);
    EXPECT_EQ(alarm->rung, 1);
    EXPECT_TRUE(group->Fired());
}

TEST(ExplosionStamp, StampsOnceWhenAsked) {
    PhysicsScene ps("terrain-explosion");
    auto* ground = Ground(ps, {0, 0}, {4, 2});
    const float before = ground->SolidArea();
    auto* blast = ps.Object("Blast", {0, 1});
    auto* stamp = blast->AddComponent<ExplosionStamp>();
    stamp->SetSettings(Circle(1));
    ps.Steps(5);
    EXPECT_FLOAT_EQ(ground->SolidArea(), before);
    EXPECT_EQ(stamp->StampNow(), 1);
    // The blast sits on the top edge, so π × 0.25 × 0.5 ≈ 0.39 units² go. A mask pixel is 1/400
    // units², so the margin of 0.05 forgives about 20 pixels along the rim.
    EXPECT_NEAR(ground->SolidArea(), before - 3.14159f * 0.25f * 0.5f, 0.05f);  // half the circle lay over the ground
}

TEST(LiquidEmitter, PoursTaggedParticlesThatTriggersNotice) {
    PhysicsScene ps("terrain-liquid");
    ps.Box("Floor", {0, -1}, {6, 0.5f});
    auto* water = ps.Box("Water", {0, -0.5f}, {6, 0.5f}, true);
    auto* log = water->Owner()->AddComponent<ContactLog>();
    auto* tap = ps.Object("Tap", {0, 2})->AddComponent<LiquidEmitter>();
    ps.Steps(50);
    EXPECT_GE(tap->ParticleCount(), 25);
    ASSERT_GT(log->Count("trigger-enter"), 0);
    EXPECT_EQ(log->entries.front().other, "Metaball_liquid");
    for (auto& p : tap->Particles()) EXPECT_EQ(p->Tag(), "Metaball_liquid");
    // The particles are scene objects of their own, yet they must go when their emitter's object
    // goes.
    ps.scene().DestroyImmediate(tap->Owner());
    ps.Steps(1);
    EXPECT_EQ(ps.scene().FindWithTag("Metaball_liquid"), nullptr);
}

TEST(LiquidEmitter, ABurstStartsAsABodyThatSettlesInItsTank) {
    // A tank 2.5 wide with its rim at 1.2 and its floor's top at -0.5; the burst fills it from the rim down.
    PhysicsScene ps("terrain-liquid-body");
    ps.Box("Floor", {0, -0.65f}, {3.1f, 0.3f});
    ps.Box("Left", {-1.4f, 0.5f}, {0.3f, 2.2f});
    ps.Box("Right", {1.4f, 0.5f}, {0.3f, 2.2f});
    // Both emitters come from the same text and differ in name and x alone. With a rate of 0 the
    // burst is the sole source, which keeps the count at 160.
    auto make = [](const char* name, float x) {
        auto* root = Instantiate(*Template::FromText(std::string(R"({ "name": ")") + name + R"(", "position": [)" +
                                                     std::to_string(x) + R"(, 1.2], "components": [
            { "type": "LiquidEmitter", "rate": 0, "burst": 160, "radius": 0.08, "speed": 0.5,
              "spread": 30, "width": 2.4, "seed": 7 } ] })"));
        return root->GetComponent<LiquidEmitter>();
    };
    auto* tank = make("Tank", 0);
    auto* twin = make("Twin", 20);  // far off, in the open
    ps.Steps(1);
    ASSERT_EQ(tank->ParticleCount(), 160);
    auto spot = [](const Ref<SceneObject>& p) { return glm::vec2(p->GetTransform()->Position()); };
    float top = -1e9f, bottom = 1e9f, nearest = 1e9f;
    for (auto& p : tank->Particles()) {
        const glm::vec2 at = spot(p);
        EXPECT_LE(std::abs(at.x), 1.2f) << "inside the emitter's width";
        top = std::max(top, at.y);
        bottom = std::min(bottom, at.y);
        for (auto& q : tank->Particles())
            if (p != q) nearest = std::min(nearest, glm::length(at - spot(q)));
    }
    EXPECT_LE(top, 1.2f) << "below the emitter's line";
    EXPECT_GT(top - bottom, 1.2f) << "rows, not one line";
    // At 0.16 across, neighbours may overlap a little, but no two may share a spot.
    EXPECT_GT(nearest, 0.11f) << "packed, not piled on each other";

    // The same seed lays the same body.
    ASSERT_EQ(twin->ParticleCount(), 160);
    for (size_t i = 0; i < tank->Particles().size(); ++i) {
        const glm::vec2 d = spot(twin->Particles()[i]) - spot(tank->Particles()[i]);
        EXPECT_NEAR(d.x, 20, 1e-3f);
        EXPECT_NEAR(d.y, 0, 1e-3f);
    }
    ps.scene().DestroyImmediate(twin->Owner());

    // The walls' inner faces are at x = ±1.25; the limit of 1.3 leaves slack for bodies the solver
    // lets sink in slightly.
    ps.Steps(150);
    for (auto& p : tank->Particles()) {
        EXPECT_GT(spot(p).y, -0.5f) << "settled on the floor, none through it";
        EXPECT_LT(std::abs(spot(p).x), 1.3f);
    }
}

TEST(DestructibleSprite, APieceOnADynamicBodyHasMassAndLandsOnOtherGround) {
    PhysicsScene ps("terrain-dynamic-piece");
    auto* floor = Ground(ps, {0, -1}, {8, 1});
    auto* piece = ps.Object("Piece", {0, 2});
    auto* rb = ps.Body(piece);
    rb->SetUseAutoMass(true);
    auto* sprite = piece->AddComponent<DestructibleSprite>();
    sprite->SetMask(AlphaMask(40, 20, 255), 20);  // 2 × 1 units
    // With no other body set, the hinge pins the piece to the world, so it hangs at y = 2 until
    // the hinge is switched off.
    auto* hinge = piece->AddComponent<HingeJoint2D>();
    ps.Steps(20);
    // Chains have no mass, and Box2D does not collide one chain with another, so a moving piece
    // needs boxes both to weigh something and to land on ground made of chains.
    EXPECT_TRUE(sprite->UsesBoxes());
    EXPECT_FALSE(floor->UsesBoxes());
    EXPECT_NEAR(rb->Mass(), 2.0f, 0.05f);  // density 1 over its 2 units²
    EXPECT_NEAR(piece->GetTransform()->Position().y, 2, 0.01f);

    hinge->SetEnabled(false);
    ps.Steps(100);
    EXPECT_NEAR(piece->GetTransform()->Position().y, 0, 0.05f);  // resting on the floor's top at -0.5

    // A hole takes its mass away; made static, the piece traces chains instead.
    sprite->Stamp({0, 0}, Circle(0.5f));
    ps.Steps(1);
    // The piece lies centred on the origin by now, so the stamp hits its middle and removes π ×
    // 0.0625 ≈ 0.2 units², leaving a mass of about 1.8.
    EXPECT_LT(rb->Mass(), 1.9f);
    rb->SetBodyType(RigidbodyType2D::Static);
    ps.Steps(1);
    EXPECT_FALSE(sprite->UsesBoxes());
    EXPECT_EQ(sprite->LoopCount(), 2);  // its outline and the hole
}

TEST(DestructibleSprite, ManyRandomCutsNeverUpsetBox2D) {
    // Box2D stops the game on a bad chain or polygon; random craters, slits and nibbles must never make one.
    PhysicsScene ps("terrain-random");
    auto* ground = Ground(ps, {0, 0}, {10, 4});
    auto* piece = ps.Object("Piece", {0, 3});
    ps.Body(piece);
    auto* loose = piece->AddComponent<DestructibleSprite>();
    loose->SetMask(AlphaMask(60, 20, 255), 20);
    std::vector<CircleCollider2D*> balls;
    for (int i = 0; i < 8; ++i) balls.push_back(ps.Ball("Ball", {-4.0f + i, 2.5f}, 0.15f));
    // A fixed seed repeats the same 300 cuts in each run, so a failure can be reproduced.
    Random rng(12345);
    auto size = [&rng] { return rng.Range(0.03f, 1.6f); };
    auto unit = [&rng] { return rng.Value(); };
    for (int i = 0; i < 300; ++i) {
        StampSettings s;
        s.shape = unit() < 0.5f ? StampShape::Circle : StampShape::Box;
        // Widths run from 0.03 to 1.6 and heights from 0.009 to 0.48, so some cuts are thinner
        // than a mask pixel of 0.05.
        s.size = {size(), size() * 0.3f};
        s.angle = unit() * 180;
        s.hardness = 0.3f + unit() * 0.7f;
        // The ranges overshoot the ground, ±5 by ±2, and take in the piece at y = 3, so cuts can
        // fall inside, across an edge or in empty air.
        const float x = rng.Range(-5.5f, 5.5f);
        DestructibleSprite::StampAll({x, rng.Range(-2.5f, 3.5f)}, s);
        ps.Steps(1);
    }
    EXPECT_LT(ground->SolidArea(), 40.0f);
    for (auto* b : balls) EXPECT_TRUE(std::isfinite(b->GetTransform()->Position().y));
}

TEST(DestructibleSprite, ContentPicksTheCollidersByName) {
    PhysicsScene ps("terrain-colliders-by-name");
    struct Case {
        const char* value;
        bool boxes;
    };
    // Each value goes into the JSON as it stands, so the names bring their own quotes, and the
    // bare 2 checks that a number works too. The doubled braces are fmt's way to write a literal
    // one.
    for (const Case c : {Case{"\"Boxes\"", true}, Case{"\"Chains\"", false}, Case{"2", true}}) {
        auto t = Template::FromText(fmt::format(R"({{ "name": "Ground", "components": [
            {{ "type": "DestructibleSprite", "maskSize": [2, 1], "maskPixelsPerUnit": 20, "colliders": {} }} ] }})",
                                                c.value));
        auto* root = Instantiate(*t);
        ASSERT_NE(root, nullptr);
        ps.Steps(1);
        // The object has no rigidbody, so "Boxes" has to override the chains such ground otherwise
        // gets.
        EXPECT_EQ(root->GetComponent<DestructibleSprite>()->UsesBoxes(), c.boxes) << c.value;
    }
}
