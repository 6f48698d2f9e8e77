// Trigger and collision events: who hears them, how often, and when contacts end.
#include "PhysicsFixture.h"

namespace pf::test {
namespace {

enum class BodyKind { None, Kinematic };

// One row of the pass-through table: how ball and gate are set up and which lines each must log. A
// side may be a trigger, carry a body, or neither.
struct PassCase {
    const char* name;
    BodyKind ballBody;
    bool ballTrigger;
    BodyKind gateBody;
    bool gateTrigger;
    bool ballColliderOnChild;  // the ball's collider sits on a child of the body's object
    bool gateDisabled;
    Lines ball;                // lines of "Ball" (and of "BallPart" when on a child)
    Lines gate;
};

// GoogleTest finds this by argument lookup and prints the row's name on failure instead of its raw
// bytes.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class PassThrough : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

// A ball driven through a gate from one side to the other, entirely.
TEST_P(PassThrough, GivesOneEnterAndOneExitOnBothSidesWhenABodyIsInvolved) {
    const PassCase& c = GetParam();
    // Spans z from -0.5 to 0.5, so a ball of radius 0.5 touches it while its centre is between -1
    // and 1.
    BoxCollider* gate = Box("Gate", Vec3(0, 0.5f, 0), Vec3(1.f), c.gateTrigger);
    Record(gate->Owner());
    if (c.gateBody == BodyKind::Kinematic) Body(gate->Owner(), true);
    if (c.gateDisabled) gate->SetEnabled(false);

    GameObject* ball = Make("Ball", Vec3(0, 0.5f, -3.f));
    GameObject* part = ball;
    if (c.ballColliderOnChild) {
        // Created under the ball with its own recorder: the collider's object and the body's
        // object are then two listeners to the same contact.
        part = GameObject::Create("BallPart", ball->GetTransform());
        Record(part);
    }
    part->AddComponent<SphereCollider>(0.5f)->SetTrigger(c.ballTrigger);
    if (c.ballBody == BodyKind::Kinematic) Body(ball, true);
    Record(ball);
    auto* mover = ball->AddComponent<Mover>();
    mover->velocity = Vec3(0, 0, 6.f);
    mover->stopAt = 3.f;

    // 80 steps of 0.02 s at 6 m/s allow for 9.6 m, more than the 6 m from -3 to 3.
    RunSteps(80);
    EXPECT_GE(ball->GetTransform()->Position().z, 3.f);
    EXPECT_EQ(LinesOf("Ball"), c.ball);
    EXPECT_EQ(LinesOf("Gate"), c.gate);
    if (c.ballColliderOnChild) {
        EXPECT_EQ(LinesOf("BallPart"), c.ball);
    }
    EXPECT_EQ(world.TouchingPairCount(), 0u);
}

const Lines kTriggerBall = {"TriggerEnter Gate", "TriggerExit Gate"};
const Lines kTriggerGate = {"TriggerEnter Ball", "TriggerExit Ball"};
// The other side is named after the object of the collider, not that of the body, hence BallPart.
const Lines kTriggerGateFromPart = {"TriggerEnter BallPart", "TriggerExit BallPart"};
const Lines kCollisionBall = {"CollisionEnter Gate", "CollisionExit Gate"};
const Lines kCollisionGate = {"CollisionEnter Ball", "CollisionExit Ball"};

// A trigger on either side turns the events into Trigger events on both; with two solids they are
// Collision events, even when one is kinematic and the other has no body. One body on either side
// is enough, and without any, or with the gate disabled, nobody hears anything, which the empty
// lists stand for. The row names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Physics, PassThrough,
    ::testing::Values(
        PassCase{"KinematicBallThroughStaticTrigger", BodyKind::Kinematic, false, BodyKind::None, true, false, false,
                 kTriggerBall, kTriggerGate},
        PassCase{"KinematicTriggerBallThroughStaticSolid", BodyKind::Kinematic, true, BodyKind::None, false, false,
                 false, kTriggerBall, kTriggerGate},
        PassCase{"KinematicBallThroughKinematicTrigger", BodyKind::Kinematic, false, BodyKind::Kinematic, true, false,
                 false, kTriggerBall, kTriggerGate},
        PassCase{"StaticBallThroughKinematicTrigger", BodyKind::None, false, BodyKind::Kinematic, true, false, false,
                 kTriggerBall, kTriggerGate},
        PassCase{"KinematicSolidsCollide", BodyKind::Kinematic, false, BodyKind::None, false, false, false,
                 kCollisionBall, kCollisionGate},
        PassCase{"ColliderOnChildTellsChildAndBody", BodyKind::Kinematic, false, BodyKind::None, true, true, false,
                 kTriggerBall, kTriggerGateFromPart},
        PassCase{"NoBodyOnEitherSide", BodyKind::None, false, BodyKind::None, true, false, false, {}, {}},
        PassCase{"NoBodyBothSolid", BodyKind::None, false, BodyKind::None, false, false, false, {}, {}},
        PassCase{"DisabledGate", BodyKind::Kinematic, false, BodyKind::None, true, false, true, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- contacts that end because one side goes away ------------------------------------------------

enum class Leave { Deactivate, DisableCollider, Destroy };

struct LeaveCase {
    const char* name;
    bool gateLeaves;  // else the ball leaves
    Leave how;
    Lines ball;
    Lines gate;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeavingSide : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingSide, EndsTheContactWithExitsOnlyWhereBehavioursStillRun) {
    const LeaveCase& c = GetParam();
    BoxCollider* gate = Box("Gate", Vec3(0, 0.5f, 0), Vec3(2.f), true);
    Record(gate->Owner());
    SphereCollider* ball = Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f);
    Body(ball->Owner(), true);
    Record(ball->Owner());
    RunSteps(2);
    // An assertion that stops the test, since the expected lists below only mean something after
    // one Enter on each side.
    ASSERT_EQ(log, (Lines{"Gate TriggerEnter Ball", "Ball TriggerEnter Gate"}));

    // The cast gives both branches a common type; a box and a sphere pointer have none of their
    // own.
    Collider* leaving = c.gateLeaves ? static_cast<Collider*>(gate) : ball;
    switch (c.how) {
        case Leave::Deactivate: leaving->Owner()->SetActive(false); break;
        case Leave::DisableCollider: leaving->SetEnabled(false); break;
        case Leave::Destroy: Destroy(leaving->Owner()); break;
    }
    RunSteps(5);
    EXPECT_EQ(LinesOf("Ball"), c.ball);
    EXPECT_EQ(LinesOf("Gate"), c.gate);
    EXPECT_EQ(world.TouchingPairCount(), 0u);
}

const Lines kEnterGate = {"TriggerEnter Gate"};
const Lines kEnterBall = {"TriggerEnter Ball"};
const Lines kEnterExitGate = {"TriggerEnter Gate", "TriggerExit Gate"};
const Lines kEnterExitBall = {"TriggerEnter Ball", "TriggerExit Ball"};

// A deactivated or destroyed object hears no Exit of its own, while the side that stays does.
// Disabling only the collider leaves the object's behaviours running, so there both sides hear it.
// GateDeactivated, for one, gives the ball Enter and Exit but the gate just Enter.
INSTANTIATE_TEST_SUITE_P(
    Physics, LeavingSide,
    ::testing::Values(LeaveCase{"GateDeactivated", true, Leave::Deactivate, kEnterExitGate, kEnterBall},
                      LeaveCase{"GateColliderDisabled", true, Leave::DisableCollider, kEnterExitGate, kEnterExitBall},
                      LeaveCase{"GateDestroyed", true, Leave::Destroy, kEnterExitGate, kEnterBall},
                      LeaveCase{"BallDeactivated", false, Leave::Deactivate, kEnterGate, kEnterExitBall},
                      LeaveCase{"BallColliderDisabled", false, Leave::DisableCollider, kEnterExitGate, kEnterExitBall},
                      LeaveCase{"BallDestroyed", false, Leave::Destroy, kEnterGate, kEnterExitBall}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ReactivatedObjectEntersAgainAtTheNextStep) {
    BoxCollider* gate = Box("Gate", Vec3(0, 0.5f, 0), Vec3(2.f), true);
    Record(gate->Owner());
    SphereCollider* ball = Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f);
    Body(ball->Owner(), true);
    RunSteps(2);
    gate->Owner()->SetActive(false);
    // Off and on again with no step in between: the old contact must be ended all the same, or the
    // next step would see nothing new and send no Enter.
    gate->Owner()->SetActive(true);
    EXPECT_EQ(LinesOf("Gate"), (Lines{"TriggerEnter Ball"}));  // it heard nothing while inactive
    RunSteps(1);
    EXPECT_EQ(LinesOf("Gate"), (Lines{"TriggerEnter Ball", "TriggerEnter Ball"}));
}

// Handlers change the world while events are being delivered.
struct HandlerCase {
    const char* name;
    bool coinHidesItself;  // else the ball destroys the coin
    Lines ball;
    Lines coin;
};

void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }

class HandlerChanges : public PhysicsTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(HandlerChanges, AreSafeAndEndTheContact) {
    const HandlerCase& c = GetParam();
    // The near face is at z = 1.5, so the ball of radius 0.5 touches it at z = 1, after about 10
    // steps of 0.1 m; the 60 steps are enough to reach the stop at 4.
    BoxCollider* coin = Box("Coin", Vec3(0, 0.5f, 2.f), Vec3(1.f), true);
    Recorder* coinRecorder = Record(coin->Owner());
    GameObject* ball = Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f)->Owner();
    Body(ball, true);
    Recorder* ballRecorder = Record(ball);
    auto* mover = ball->AddComponent<Mover>();
    mover->velocity = Vec3(0, 0, 5.f);
    mover->stopAt = 4.f;
    // Either handler runs in the midst of delivery and removes the coin that the event is about:
    // the first by switching it off, the second by destroying it from the other side.
    if (c.coinHidesItself)
        coinRecorder->onTriggerEnter = [](Recorder& self, Collider*) { self.Owner()->SetActive(false); };
    else
        ballRecorder->onTriggerEnter = [](Recorder&, Collider* other) { Destroy(other->Owner()); };

    RunSteps(60);
    EXPECT_EQ(LinesOf("Ball"), c.ball);
    EXPECT_EQ(LinesOf("Coin"), c.coin);
}

// Both rows expect the same lines: the ball hears Enter and Exit, and the coin, which leaves,
// hears its Enter but no Exit.
INSTANTIATE_TEST_SUITE_P(
    Physics, HandlerChanges,
    ::testing::Values(HandlerCase{"CoinHidesItself", true, {"TriggerEnter Coin", "TriggerExit Coin"}, {"TriggerEnter Ball"}},
                      HandlerCase{"BallDestroysCoin", false, {"TriggerEnter Coin", "TriggerExit Coin"},
                                  {"TriggerEnter Ball"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, StaticColliderMovedOntoARestingBodyEntersAtTheNextStep) {
    SphereCollider* ball = Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f);
    Body(ball->Owner(), true);
    Record(ball->Owner());
    BoxCollider* gate = Box("Gate", Vec3(0, 0.5f, 50.f), Vec3(1.f), true);
    RunSteps(3);
    ASSERT_TRUE(log.empty());

    gate->GetTransform()->SetPosition(Vec3(0, 0.5f, 0.2f));  // no body: it follows its transform
    // Moving a transform does not send events by itself; they come with a step.
    EXPECT_TRUE(log.empty());
    RunSteps(1);
    EXPECT_EQ(log, (Lines{"Ball TriggerEnter Gate"}));
    gate->GetTransform()->SetPosition(Vec3(0, 0.5f, 50.f));
    RunSteps(1);
    EXPECT_EQ(log, (Lines{"Ball TriggerEnter Gate", "Ball TriggerExit Gate"}));
}

TEST_F(PhysicsTest, ObjectCreatedInsideATriggerEntersAtTheNextStep) {
    Record(Box("Gate", Vec3(0, 0.5f, 0), Vec3(2.f), true)->Owner());
    // The gate has already been through a step when the ball appears inside it.
    RunSteps(1);
    SphereCollider* ball = Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f);
    Body(ball->Owner(), true);
    EXPECT_TRUE(log.empty());
    RunSteps(1);
    EXPECT_EQ(log, (Lines{"Gate TriggerEnter Ball"}));
}

// A trigger meeting one tag only is tested against nothing else: neither side hears of the rest,
// and a pair whose tags stop matching ends.
TEST_F(PhysicsTest, ATriggerMeetingOneTagOnlyLeavesTheRestAlone) {
    BoxCollider* wake = Box("Wake", Vec3(0, 0.5f, 0), Vec3(4.f), true);
    Body(wake->Owner(), true);
    wake->SetMeetsOnlyTag("Enemy");
    Record(wake->Owner());
    GameObject* enemy = Sphere("Enemy", Vec3(1.f, 0.5f, 0), 0.5f, true)->Owner();
    enemy->SetTag("Enemy");
    Record(enemy);
    GameObject* gate = Box("Gate", Vec3(-1.f, 0.5f, 0), Vec3(1.f), true)->Owner();
    Record(gate);
    RunSteps(1);
    EXPECT_EQ(log, (Lines{"Wake TriggerEnter Enemy", "Enemy TriggerEnter Wake"}));
    log.clear();
    gate->SetTag("Enemy");
    RunSteps(1);
    EXPECT_EQ(log, (Lines{"Wake TriggerEnter Gate", "Gate TriggerEnter Wake"}));
    log.clear();
    enemy->SetTag("Untagged");
    RunSteps(1);
    EXPECT_EQ(log, (Lines{"Wake TriggerExit Enemy", "Enemy TriggerExit Wake"}));
    log.clear();
    wake->SetMeetsOnlyTag("");
    RunSteps(1);
    EXPECT_EQ(log, (Lines{"Wake TriggerEnter Enemy", "Enemy TriggerEnter Wake"}));
}

// Several contacts starting in one step come in registration order, whatever Bullet's pair
// cache order (which follows memory addresses) happens to be.
TEST_F(PhysicsTest, EventsOfOneStepComeInAFixedOrder) {
    // Builds the same scene, steps it once and clears it away. The ball alone records, so each
    // contact gives one line.
    auto run = [&] {
        log.clear();
        std::vector<GameObject*> made;
        // The names are out of alphabetical order, so that sorting by name could not pass for
        // registration order. All four boxes share one place and meet the ball in the same step.
        for (const char* name : {"C", "A", "D", "B"}) made.push_back(Box(name, Vec3(0, 0.5f, 0), Vec3(2.f), true)->Owner());
        SphereCollider* ball = Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f);
        Body(ball->Owner(), true);
        Record(ball->Owner());
        RunSteps(1);
        made.push_back(ball->Owner());
        for (GameObject* go : made) Destroy(go);
        // Lets the removals take effect before the next run. No Exit lines follow, as the
        // recording ball is destroyed too.
        RunSteps(1);
        return log;
    };
    const Lines first = run();
    EXPECT_EQ(first, (Lines{"Ball TriggerEnter C", "Ball TriggerEnter A", "Ball TriggerEnter D", "Ball TriggerEnter B"}));
    // The second run uses new objects, whose addresses may differ; the order must not.
    EXPECT_EQ(run(), first);
}

// --- collisions ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, CollisionBetweenTwoBodiesTellsBothSidesWhatMetThem) {
    world.SetGravity(Vec3(0.f));
    // The surfaces are 1 m apart, so at 4 m/s the balls meet after 0.25 s, well within the 40
    // steps.
    SphereCollider* a = Sphere("A", Vec3(-2.f, 0, 0), 0.5f);
    Rigidbody* ra = Body(a->Owner(), false);
    Recorder* recA = Record(a->Owner());
    SphereCollider* b = Sphere("B", Vec3(0, 0, 0), 0.5f);
    Rigidbody* rb = Body(b->Owner(), false);
    Recorder* recB = Record(b->Owner());
    ra->SetVelocity(Vec3(4.f, 0, 0));

    RunSteps(40);
    ASSERT_FALSE(LinesOf("A").empty());
    EXPECT_EQ(LinesOf("A").front(), "CollisionEnter B");
    EXPECT_EQ(LinesOf("B").front(), "CollisionEnter A");
    ASSERT_EQ(recA->collisions.size(), 1u);  // once, however long they stay together
    ASSERT_EQ(recB->collisions.size(), 1u);

    const Collision& seenByA = recA->collisions[0];
    EXPECT_EQ(seenByA.collider, b);
    EXPECT_EQ(seenByA.rigidbody, rb);
    EXPECT_EQ(seenByA.thisCollider, a);
    ASSERT_GE(seenByA.contactCount, 1);
    EXPECT_NEAR(seenByA.contacts[0].normal.x, -1.f, 1e-3f);  // from B towards A
    // B's surface facing A: its centre at 0 less its radius of 0.5.
    EXPECT_NEAR(seenByA.contacts[0].point.x, -0.5f, 0.1f);
    EXPECT_NEAR(seenByA.relativeVelocity.x, -4.f, 1e-3f);   // B's velocity minus A's, as they met

    const Collision& seenByB = recB->collisions[0];
    EXPECT_EQ(seenByB.collider, a);
    EXPECT_EQ(seenByB.rigidbody, ra);
    EXPECT_NEAR(seenByB.contacts[0].normal.x, 1.f, 1e-3f);
    // The mirror image of A's view: 4 - 0, where A saw 0 - 4.
    EXPECT_NEAR(seenByB.relativeVelocity.x, 4.f, 1e-3f);
    // The collision pushed B on.
    EXPECT_GT(rb->Velocity().x, 1.f);
}

}  // namespace
}  // namespace pf::test

namespace pf::test {
namespace {

// A handler that destroys the body of its own collider outright (and with it the collider) must
// not leave the delivery holding that object: the body's side hears nothing after it.
TEST_F(PhysicsTest, AHandlerDestroyingItsOwnBodyOutrightEndsTheDelivery) {
    BoxCollider* gate = Box("Gate", Vec3(0, 0.5f, 0), Vec3(2.f), true);
    Record(gate->Owner());
    // The body sits on the parent and the collider on the child, so destroying the parent takes
    // along the recorder that is running its handler.
    GameObject* ball = Make("Ball", Vec3(0, 0.5f, 0));
    GameObject* part = GameObject::Create("BallPart", ball->GetTransform());
    part->AddComponent<SphereCollider>(0.5f);
    Body(ball, true);
    Record(ball);
    Ref<GameObject> ballRef = ball;
    // Immediate, so ball and child go while the event is still being delivered.
    Record(part)->onTriggerEnter = [this, ball](Recorder&, Collider*) { engine.DestroyImmediate(ball); };
    RunSteps(3);
    EXPECT_FALSE(ballRef);
    EXPECT_EQ(LinesOf("BallPart"), (Lines{"TriggerEnter Gate"}));
    EXPECT_TRUE(LinesOf("Ball").empty());
    EXPECT_EQ(world.TouchingPairCount(), 0u);
}

// Routines waiting on the physics step resume after that step's trigger events.
TEST_F(PhysicsTest, PhysicsStepRoutinesResumeAfterTheStepsEvents) {
    Record(Box("Gate", Vec3(0, 0.5f, 0), Vec3(2.f), true)->Owner());
    SphereCollider* ball = Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f);
    Body(ball->Owner(), true);
    Record(ball->Owner());
    struct Host : Behaviour {};
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    // Writes to the same log as the recorders, so the order between the events and the resume can
    // be read off.
    host->StartRoutine([](std::vector<std::string>& out) -> Routine {
        co_await NextPhysicsStep{};
        out.push_back("routine after step " + std::to_string(Time().physicsStepCount));
    }(log));
    RunSteps(2);
    // Step 1 and not 2: a wait begun before the first step ends with that step, and the contact
    // logs no second Enter in step 2.
    EXPECT_EQ(log, (Lines{"Gate TriggerEnter Ball", "Ball TriggerEnter Gate", "routine after step 1"}));
}

// A kinematic trigger ball rolled over a mesh ramp, then lifted clear of it and over its edge:
// it touches the mesh's surface only where it meets a triangle, not anywhere in its bounds.
TEST_F(PhysicsTest, ATriggerMeetsAMeshWhereItTouchesATriangle) {
    // The two floors are not joined: no triangle closes the gap from y = 0 to y = 2 at z = 4.
    GameObject* ramp = Make("Ramp", Vec3(0.f));
    // A floor 4 wide from z = 0 to z = 4, then a step up 2 units from z = 4 to z = 8.
    ramp->AddComponent<MeshCollider>(std::vector<Vec3>{{-2, 0, 0}, {2, 0, 0}, {-2, 0, 4}, {2, 0, 4},
                                                       {-2, 2, 4}, {2, 2, 4}, {-2, 2, 8}, {2, 2, 8}},
                                     std::vector<uint32_t>{0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7});
    Record(ramp);
    // The bottom of the ball is at -0.1, just through the low floor.
    SphereCollider* ball = Sphere("Ball", Vec3(0.f, 0.4f, 1.f), 0.5f, true);
    Body(ball->Owner(), true);
    Record(ball->Owner());
    RunSteps(2);
    EXPECT_EQ(LinesOf("Ball"), Lines{"TriggerEnter Ramp"});
    // Above the low floor and below the high one, inside the mesh's bounds but 1.5 from each.
    ball->GetTransform()->SetPosition(Vec3(0.f, 1.f, 2.f));
    // The centre is 1 above the low floor, twice the radius, so no triangle is touched.
    RunSteps(2);
    EXPECT_EQ(LinesOf("Ball"), (Lines{"TriggerEnter Ramp", "TriggerExit Ramp"}));
    // Onto the high floor.
    ball->GetTransform()->SetPosition(Vec3(0.f, 2.3f, 6.f));
    // Its bottom is at 1.8, through the high floor at 2; the earlier contact has ended, so this is
    // a second Enter.
    RunSteps(2);
    EXPECT_EQ(LinesOf("Ramp"), (Lines{"TriggerEnter Ball", "TriggerExit Ball", "TriggerEnter Ball"}));
}

// Box triggers: a small box with a corner of a big turned one deep inside it touches it (a pose
// from a run, in which GJK alone once called the pair 10 cm apart), boxes apart never meet, and
// near the rounded edges the margins (4 cm each) decide.
TEST_F(PhysicsTest, BoxTriggersTouchWhereTheyOverlap) {
    struct Case {
        const char* name;
        Vec3 at;      // the big box's place, the small one sitting at the origin unturned
        glm::mat3 turn;  // the big box's turn
        bool touching;
    };
    // A pose seen in a run: the big box's corner (-1.94, -0.64, 0.21) lies inside the small one.
    const glm::mat3 seen(Vec3(0.879299f, -0.0538628f, -0.473214f), Vec3(0.0386205f, 0.998376f, -0.0418762f),
                         Vec3(0.474701f, 0.018546f, 0.879952f));
    const glm::mat3 none(1.f);
    // Big: 16 x 8 x 45. Small: 6 x 2 x 0.6.
    const Case cases[] = {
        {"a corner deep inside, turned", Vec3(-5.44891f, 2.46421f, -23.4829f), seen, true},
        {"just inside a face", Vec3(0.f, 0.f, -(22.5f + 0.25f)), none, true},
        {"clear of a face", Vec3(0.f, 0.f, -(22.5f + 0.4f)), none, false},
        {"far off, turned", Vec3(30.f, 0.f, 0.f), seen, false},
        // 1 cm into a face, and 1 cm into both faces at an edge: the boxes overlap, but at the
        // edge the rounding keeps them apart.
        {"a hair into a face", Vec3(-(8.f + 3.f - 0.01f), 0.f, 0.f), none, true},
        {"a hair into an edge", Vec3(-(8.f + 3.f - 0.01f), -(4.f + 1.f - 0.01f), 0.f), none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        BoxCollider* zone = Box("Zone", c.at, Vec3(16.f, 8.f, 45.f), true);
        zone->GetTransform()->SetRotation(glm::quat_cast(c.turn));
        BoxCollider* small = Box("Small", Vec3(0.f), Vec3(6.f, 2.f, 0.6f), true);
        Body(small->Owner(), true);
        Record(small->Owner());
        RunSteps(5);
        EXPECT_EQ(LinesOf("Small"), c.touching ? Lines{"TriggerEnter Zone"} : Lines{});
        Destroy(zone->Owner());
        Destroy(small->Owner());
        RunSteps(1);
    }
}

// A trigger that grows and shrinks step by step (a ball's size tween) meets what its size
// reaches, on a body or on its own, and queries see it at its new size.
struct Resized {
    const char* name;
    bool onBody;
    bool box;
};

class ResizedTrigger : public PhysicsTest, public ::testing::WithParamInterface<Resized> {};

TEST_P(ResizedTrigger, MeetsWhatItsSizeReachesStepByStep) {
    const Resized& c = GetParam();
    GameObject* wall = Box("Wall", Vec3(3.f, 0.5f, 0), Vec3(1.f))->Owner();
    Record(wall);
    GameObject* holder = Make("Holder", Vec3(0, 0.5f, 0));
    Body(c.onBody ? holder : wall, true);  // a pair raises events only with a body in it
    GameObject* ball = GameObject::Create("Ball", holder->GetTransform());
    Collider* trigger = c.box ? static_cast<Collider*>(ball->AddComponent<BoxCollider>(Vec3(1.f)))
                              : static_cast<Collider*>(ball->AddComponent<SphereCollider>(0.5f));
    trigger->SetTrigger(true);
    Record(ball);
    RunSteps(1);
    std::vector<Collider*> found;
    // The wall's face is at 2.5: half sizes 0.85, 1.2, … 2.25 stay clear of it, 2.6 reaches past it.
    for (int i = 1; i <= 6; ++i) {
        ball->GetTransform()->SetLocalScale(Vec3(1.f + 0.7f * float(i)));
        RunSteps(1);
        EXPECT_EQ(log.size(), i < 6 ? 0u : 2u) << "step " << i;
    }
    EXPECT_EQ(log, (Lines{"Wall TriggerEnter Ball", "Ball TriggerEnter Wall"}));
    EXPECT_EQ(world.OverlapSphere(Vec3(2.4f, 0.5f, 0), 0.05f, found), 1);
    log.clear();
    ball->GetTransform()->SetLocalScale(Vec3(1.f));
    RunSteps(1);
    EXPECT_EQ(log, (Lines{"Wall TriggerExit Ball", "Ball TriggerExit Wall"}));
    EXPECT_EQ(world.OverlapSphere(Vec3(2.4f, 0.5f, 0), 0.05f, found), 0);
    EXPECT_EQ(trigger->AttachedBody() != nullptr, c.onBody);
}

INSTANTIATE_TEST_SUITE_P(Physics, ResizedTrigger,
                         ::testing::Values(Resized{"SphereOnABody", true, false}, Resized{"StaticSphere", false, false},
                                           Resized{"BoxOnABody", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pf::test
