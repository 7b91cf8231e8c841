/*
 * Plays real stages through a StageSession and checks what turns a Switch on and what it then does
 * to doors, motors, objects and hinges. A test first calls Open, which sets the session and the
 * stage that the other helpers use. It then takes a switch from the stage, or adds one as JSON
 * with Place, and sets it off by a launch, a falling body or a direct call. Results are read from
 * the components themselves, after enough session time for flights, physics and clips.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/actors/MissileMovement.h"
#include "game/actors/Player.h"
#include "game/actors/Struct.h"
#include "game/actors/Switch.h"
#include "game/actors/SwitchTargetAnim.h"
#include "game/stage/Stage.h"
#include "game/top/GameManager.h"
#include "tests/support/TestEngine.h"
#include "tools/StageCheck.h"

namespace {

// The log is declared before the session, so it is built first and destroyed last and is there for
// the session's whole life. The stage is a plain pointer taken from the session; a further Open
// replaces both.
struct Switches : ::testing::Test {
    eng::LogCapture log;
    std::unique_ptr<StageSession> session;
    Stage* stage = nullptr;

    // Returns void because ASSERT_TRUE needs a void function. One second of play passes before the
    // test acts.
    void Open(int mode, int no) {
        session = std::make_unique<StageSession>(RH_CONTENT_DIR, test::TempDir("switches"));
        ASSERT_TRUE(session->Open(mode, no)) << session->problem;
        stage = session->GetStage();
        session->Wait(1.0f);
    }
    // The new object becomes a child of the stage's owner. That is why a target path such as
    // "../Crate" reaches another placed object, and why Find on the stage's owner sees it.
    eng::SceneObject* Place(const std::string& json) {
        return eng::Instantiate(*eng::Template::FromText(json), stage->Owner());
    }
    bool Flying() { return GameManager::instance()->GetPlayer()->MissileMove() != nullptr; }
    // The door and wheel tests call this twice, so the second launch must be accepted after the
    // first flight; the assertion checks that.
    void LaunchAndReturn(float angle) {
        ASSERT_TRUE(session->Launch(angle));
        session->Fly({angle});
    }
};

}  // namespace

TEST_F(Switches, AnAnimationSwitchOpensTheDoorIgnoresHitsWhileOnAndClosesAfterItsWait) {
    Open(1, 19);  // a button up high opens the door of the enemy's room
    auto* sw = stage->Owner()->Find("Button")->GetComponent<Switch>();
    auto* door = stage->Owner()->Find("Door")->GetComponent<SwitchTargetAnim>();
    ASSERT_TRUE(sw && door);
    LaunchAndReturn(330);
    ASSERT_TRUE(sw->IsOn());
    // Gives the door's clip time to run out, so its time can be compared with its full length.
    session->Wait(0.3f);
    EXPECT_FLOAT_EQ(door->CurrentTime(), door->Length()) << "fully open";
    const float panelUp = stage->Owner()->Find("Door/Panel")->GetTransform()->LocalPosition().y;
    EXPECT_GT(panelUp, 3.0f);
    LaunchAndReturn(330);  // struck again while on: nothing changes
    EXPECT_TRUE(sw->IsOn());
    // A clip that is not playing shows that the second hit did not start the door's movement over.
    EXPECT_FALSE(door->Playing());
    // Long enough for the switch to go off by itself and for the door to run back to time 0.
    session->Wait(3.0f);
    EXPECT_FALSE(sw->IsOn());
    EXPECT_FLOAT_EQ(door->CurrentTime(), 0.0f) << "shut again";
    EXPECT_NEAR(stage->Owner()->Find("Door/Panel")->GetTransform()->LocalPosition().y, 0.0f, 1e-3);
}

// Two bodies fall side by side, each onto its own switch. They start at height 0 with radius 0.2,
// and the switches' tops are at -2.5 + 0.5 = -2, so each touches after falling 1.8. The pairs
// differ both in tag and in whether the switch is a trigger.
TEST_F(Switches, ABodyPartOfAnEnemyFiresATriggerSwitchButAPlainEnemyCollisionDoesNot) {
    Open(1, 1);
    auto* trigger = Place(R"({ "name": "TriggerSwitch", "position": [0, -2.5], "components": [
        { "type": "BoxCollider2D", "size": [1, 1], "isTrigger": true }, { "type": "Switch", "m_switchType": "Ani" } ] })")
                        ->GetComponent<Switch>();
    auto* solid = Place(R"({ "name": "SolidSwitch", "position": [-1.5, -2.5], "components": [
        { "type": "BoxCollider2D", "size": [1, 1] }, { "type": "Switch", "m_switchType": "Ani" } ] })")
                      ->GetComponent<Switch>();
    Place(R"({ "name": "Arm", "tag": "Ragdoll", "position": [0, 0], "components": [
        { "type": "Rigidbody2D", "bodyType": "Dynamic" }, { "type": "CircleCollider2D", "radius": 0.2 } ] })");
    Place(R"({ "name": "Stray", "tag": "Enemy", "position": [-1.5, 0], "components": [
        { "type": "Rigidbody2D", "bodyType": "Dynamic" }, { "type": "CircleCollider2D", "radius": 0.2 } ] })");
    session->Wait(1.5f);
    EXPECT_TRUE(trigger->IsOn());
    EXPECT_FALSE(solid->IsOn());
}

TEST_F(Switches, AMotorStructureTurnsItsMotorByTheSideItIsPunchedFrom) {
    Open(1, 1);
    // A wheel on a pin in the fist's straight line; the fist comes from the left.
    auto* wheel = Place(R"({ "name": "Wheel", "position": [-0.5, -1.5], "components": [
        { "type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0 },
        { "type": "CircleCollider2D", "radius": 0.8 },
        { "type": "HingeJoint2D", "motor": { "motorSpeed": 90, "maxMotorTorque": 500 } },
        { "type": "Switch", "m_switchType": "HingeUseMotor", "m_targets": ["."], "isUseSwitchOn": true },
        { "type": "Struct", "isCollisionPunch": true } ] })");
    auto* hinge = wheel->GetComponent<eng::HingeJoint2D>();
    auto* sw = wheel->GetComponent<Switch>();
    // The JSON gives the motor a speed but leaves it off, so the punch alone can account for it
    // running later.
    ASSERT_FALSE(hinge->UseMotor());
    LaunchAndReturn(270);
    EXPECT_TRUE(sw->IsOn());
    EXPECT_TRUE(hinge->UseMotor()) << "the first punch starts the motor";
    // The speed in the JSON is 90; the first punch makes it -90 and the second, from the same
    // side, 90 again.
    EXPECT_FLOAT_EQ(hinge->Motor().motorSpeed, -90) << "punched from the left: turned round";
    session->Wait(0.5f);
    LaunchAndReturn(270);
    EXPECT_FLOAT_EQ(hinge->Motor().motorSpeed, 90) << "every later punch from the left flips it again";
}

TEST_F(Switches, ADestroySwitchSkipsEmptyTargetsAndRemovesTheRest) {
    Open(1, 1);
    // Stands far above the lever and the fist's line, so it can disappear through the switch but
    // not through a hit.
    Place(R"({ "name": "Crate", "position": [1, 4], "components": [ { "type": "BoxCollider2D", "size": [1, 1] } ] })");
    // The missing target comes first in the list on purpose of the check: the switch has to get
    // past it to reach the crate.
    auto* sw = Place(R"({ "name": "Lever", "position": [-1.2, -1.8], "components": [
        { "type": "CircleCollider2D", "radius": 0.4, "isTrigger": true },
        { "type": "Switch", "m_switchType": "Destory", "m_targets": ["Missing", "../Crate"] } ] })")
                   ->GetComponent<Switch>();
    (void)sw;
    // A Ref turns false once its object is destroyed, which is what the last check reads. A raw
    // pointer would dangle there.
    eng::Ref<eng::SceneObject> crate = stage->Owner()->Find("Crate");
    ASSERT_TRUE(crate);
    ASSERT_TRUE(session->Launch(270));
    session->Wait(0.5f);
    EXPECT_FALSE(crate);
}

TEST_F(Switches, TheFixtureGroupEventCutsHingesBySwitchType) {
    Open(1, 1);
    // A split: only targets made of destructible pieces lose their hinge.
    Place(
        R"({ "name": "Pieces", "position": [0, 5], "components": [ { "type": "Rigidbody2D" }, { "type": "HingeJoint2D" },
        { "type": "FixtureGroup" } ] })");
    Place(
        R"({ "name": "Solid", "position": [1, 5], "components": [ { "type": "Rigidbody2D" }, { "type": "HingeJoint2D" } ] })");
    auto* split =
        Place(R"({ "name": "Split", "components": [ { "type": "Switch", "m_switchType": "JointDisconnectSplit",
        "m_targets": ["../Pieces", "../Solid"] } ] })")
            ->GetComponent<Switch>();
    // Called directly, with no hit needed. The split takes effect within the call: the hinges are
    // compared before another frame runs.
    split->OnFixtureGroup();
    EXPECT_FALSE(stage->Owner()->Find("Pieces")->GetComponent<eng::HingeJoint2D>()->Enabled());
    EXPECT_TRUE(stage->Owner()->Find("Solid")->GetComponent<eng::HingeJoint2D>()->Enabled());

    // A cut: after the frame, every switched piece of ground lets go (in pieces, only of a second hinge).
    auto* cut = Place(R"({ "name": "Cut", "components": [ { "type": "Switch", "m_switchType": "HingeDisconnect" } ] })")
                    ->GetComponent<Switch>();
    // Plank and bridge differ in the FixtureGroup alone. Both carry the Ground tag and a Switch,
    // and the cut switch names neither as a target.
    auto* plank = Place(R"({ "name": "Plank", "tag": "Ground", "position": [2, 5], "components": [
        { "type": "Rigidbody2D" }, { "type": "HingeJoint2D" }, { "type": "Switch" } ] })");
    auto* bridge = Place(R"({ "name": "Bridge", "tag": "Ground", "position": [3, 5], "components": [
        { "type": "Rigidbody2D" }, { "type": "HingeJoint2D" }, { "type": "FixtureGroup" }, { "type": "Switch" } ] })");
    cut->OnFixtureGroup();
    EXPECT_TRUE(cut->IsCut());
    // The call before only marks the cut; this frame carries it out, clears the mark and sets the
    // switch's type to None.
    session->Frame();
    EXPECT_FALSE(cut->IsCut());
    EXPECT_EQ(cut->GetSwitchType(), SwitchType::None);
    EXPECT_FALSE(plank->GetComponent<eng::HingeJoint2D>()->Enabled());
    EXPECT_TRUE(bridge->GetComponent<eng::HingeJoint2D>()->Enabled()) << "in pieces with one hinge: it keeps it";
}
