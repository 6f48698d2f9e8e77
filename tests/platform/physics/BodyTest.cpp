// Bodies under the simulation: gravity, resting on a mesh floor, rolling, kinematic switches.
#include "PhysicsFixture.h"

#include <array>
#include <bit>
#include <cstdint>

namespace pf::test {
namespace {

// A flat square of two triangles, `half` metres from the centre to each edge, at y = 0.
MeshCollider* Floor(GameObject* go, float half) {
    // The corners go round in an order that makes the cross products of both triangles point to
    // +Y; with h for half, {0, 2, 1} gives (2h, 0, 2h) x (2h, 0, 0) = (0, 4h², 0).
    return go->AddComponent<MeshCollider>(
        std::vector<Vec3>{{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}},
        std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
}

TEST_F(PhysicsTest, BallFallsOntoAMeshFloorRestsAndRollsOffItsEdgeWhenPushed) {
    const float g = 5.f;
    world.SetGravity(Vec3(0, -g, 0));
    Floor(Make("Floor", Vec3(0.f)), 4.f);
    GameObject* ballObject = Make("Ball", Vec3(0, 10.f, 0));
    ballObject->AddComponent<SphereCollider>(0.5f);
    Rigidbody* ball = Body(ballObject, false);
    Record(ballObject);

    // Free fall: ½gt² (the integrator is a step ahead of the exact curve, g·dt·t/2 at most).
    const uint64_t start = Time().physicsStepCount;
    // 50 steps of 0.02 s are 1 s: a fall of 2.5 m from 10 to 7.5, still far above the floor, with
    // 0.06 m allowed for the integrator.
    RunSteps(50);
    const float t = float(Time().physicsStepCount - start) * Time().fixedDeltaTime;
    EXPECT_NEAR(ballObject->GetTransform()->Position().y, 10.f - 0.5f * g * t * t, 0.5f * g * 0.02f * t + 0.01f);
    EXPECT_NEAR(ball->Velocity().y, -g * t, 0.01f);
    EXPECT_TRUE(log.empty());

    // Lands and rests on the floor.
    RunSteps(200);
    // A single Enter although the contact lasts for many steps. The extra parentheses keep the
    // macro from splitting a list at its commas.
    EXPECT_EQ(LinesOf("Ball"), (Lines{"CollisionEnter Floor"}));
    EXPECT_NEAR(ballObject->GetTransform()->Position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(ball->Velocity()), 0.05f);

    // A push rolls it over the edge at x = 4; it leaves the floor and falls.
    ball->AddForce(Vec3(3.f, 0, 0), ForceMode::VelocityChange);
    // At 3 m/s or less, 0.8 s covers at most 2.4 m, so the ball is still on the floor when its
    // spin is read.
    RunSteps(40);
    EXPECT_LT(ball->AngularVelocity().z, -0.5f);  // turning about -z: rolling along +x, not sliding
    RunSteps(100);
    const Vec3 end = ballObject->GetTransform()->Position();
    EXPECT_GT(end.x, 4.f);
    EXPECT_LT(end.y, -1.f);
    EXPECT_EQ(LinesOf("Ball"), (Lines{"CollisionEnter Floor", "CollisionExit Floor"}));
}

TEST_F(PhysicsTest, SleepingBodyFallsWhenItsFloorGoesAway) {
    // The box is 1 high with its centre at -0.5, so its top is at 0 and the ball of radius 0.5
    // starts just touching it.
    GameObject* floor = Box("Floor", Vec3(0, -0.5f, 0), Vec3(10.f, 1.f, 10.f))->Owner();
    GameObject* go = Make("Ball", Vec3(0, 0.5f, 0));
    go->AddComponent<SphereCollider>(0.5f);
    Rigidbody* rb = Body(go, false);
    Record(go);
    RunSteps(250);
    // Without sleep the rest would not test that losing the floor wakes a body.
    ASSERT_TRUE(rb->IsSleeping());

    floor->SetActive(false);
    RunSteps(30);
    EXPECT_LT(go->GetTransform()->Position().y, 0.f);
    EXPECT_EQ(LinesOf("Ball"), (Lines{"CollisionEnter Floor", "CollisionExit Floor"}));
}

TEST_F(PhysicsTest, BodySwitchedFromKinematicToDynamicStartsFalling) {
    GameObject* go = Make("Crate", Vec3(0, 5.f, 0));
    go->AddComponent<BoxCollider>(Vec3(1.f));
    Rigidbody* rb = Body(go, true);
    RunSteps(25);
    EXPECT_FLOAT_EQ(go->GetTransform()->Position().y, 5.f);

    rb->SetKinematic(false);
    RunSteps(25);
    EXPECT_LT(go->GetTransform()->Position().y, 4.f);

    // The speed gained in the fall must not carry on once the body is kinematic.
    rb->SetKinematic(true);
    const float held = go->GetTransform()->Position().y;
    RunSteps(10);
    EXPECT_FLOAT_EQ(go->GetTransform()->Position().y, held);
}

TEST_F(PhysicsTest, GravityOffAndFrozenAxesHoldABodyStill) {
    GameObject* floating = Make("Floating", Vec3(0, 3.f, 0));
    floating->AddComponent<SphereCollider>(0.5f);
    Body(floating, false)->SetUseGravity(false);
    // 3 m to the side: two balls of radius 0.5 cannot touch there.
    GameObject* pinned = Make("Pinned", Vec3(3.f, 3.f, 0));
    pinned->AddComponent<SphereCollider>(0.5f);
    Rigidbody* pin = Body(pinned, false);
    pin->SetConstraints(BodyConstraints::FreezePositionY | BodyConstraints::FreezeRotation);
    // Would spin the ball at once if its rotation were not frozen.
    pin->AddTorque(Vec3(0, 0, 5.f), ForceMode::VelocityChange);
    RunSteps(30);
    EXPECT_NEAR(floating->GetTransform()->Position().y, 3.f, 1e-4f);
    EXPECT_NEAR(pinned->GetTransform()->Position().y, 3.f, 1e-4f);
    EXPECT_NEAR(glm::length(pin->AngularVelocity()), 0.f, 1e-4f);
}

TEST_F(PhysicsTest, TriggerNeverPushesABody) {
    // Covers y from 1.5 to 2.5, so the ball has to fall all the way through it to get below 0.
    Box("Mist", Vec3(0, 2.f, 0), Vec3(4.f, 1.f, 4.f), true);
    GameObject* go = Make("Ball", Vec3(0, 4.f, 0));
    go->AddComponent<SphereCollider>(0.5f);
    Body(go, false);
    Record(go);
    RunSteps(60);
    EXPECT_LT(go->GetTransform()->Position().y, 0.f);
    EXPECT_EQ(LinesOf("Ball"), (Lines{"TriggerEnter Mist", "TriggerExit Mist"}));
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesAtTheStepAndPushesDynamicBodies) {
    // With no gravity, only the pusher can set the crate moving.
    world.SetGravity(Vec3(0.f));
    GameObject* pusher = Make("Pusher", Vec3(-2.f, 0, 0));
    pusher->AddComponent<BoxCollider>(Vec3(1.f));
    Rigidbody* kin = Body(pusher, true);
    GameObject* crate = Make("Crate", Vec3(0, 0, 0));
    crate->AddComponent<BoxCollider>(Vec3(1.f));
    Body(crate, false);

    kin->MovePosition(Vec3(-1.5f, 0, 0));
    EXPECT_FLOAT_EQ(pusher->GetTransform()->Position().x, -2.f);  // not before the step
    RunSteps(1);
    EXPECT_FLOAT_EQ(pusher->GetTransform()->Position().x, -1.5f);
    for (int i = 0; i < 30; ++i) {
        // Each step gets its own target. 30 moves of 0.05 m go from -1.5 to 0, and with 0.5 m from
        // either centre to its face the crate must end near 1 or beyond.
        kin->MovePosition(kin->Position() + Vec3(0.05f, 0, 0));
        RunSteps(1);
    }
    EXPECT_NEAR(pusher->GetTransform()->Position().x, 0.f, 1e-4f);
    EXPECT_GT(crate->GetTransform()->Position().x, 0.9f);  // shoved ahead of the pusher
}

// A trigger on a child of a body moved through MovePosition keeps its offset from the body, also
// after the child itself moved while the body stood still.
TEST_F(PhysicsTest, ATriggerOnAMovedBodysChildKeepsItsOffset) {
    world.SetGravity(Vec3(0.f));
    GameObject* cart = Make("Cart", Vec3(0.f));
    Rigidbody* kin = Body(cart, true);
    GameObject* lamp = GameObject::Create("Lamp", cart->GetTransform());
    lamp->GetTransform()->SetLocalPosition(Vec3(0.f, 0.f, 3.f));
    lamp->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
    Record(lamp);
    Box("Ahead", Vec3(10.f, 0.f, 3.f), Vec3(1.f), true);
    Box("Under", Vec3(10.f, 0.f, 0.f), Vec3(1.f), true);
    Box("Aside", Vec3(10.f, 0.f, -3.f), Vec3(1.f), true);
    RunSteps(1);
    kin->MovePosition(Vec3(10.f, 0.f, 0.f));
    RunSteps(2);
    EXPECT_EQ(LinesOf("Lamp"), (Lines{"TriggerEnter Ahead"}));
    log.clear();
    lamp->GetTransform()->SetLocalPosition(Vec3(0.f, 0.f, -3.f));
    RunSteps(1);
    EXPECT_EQ(LinesOf("Lamp"), (Lines{"TriggerExit Ahead", "TriggerEnter Aside"}));
    log.clear();
    kin->MovePosition(Vec3(0.f));
    RunSteps(1);
    kin->MovePosition(Vec3(10.f, 0.f, 0.f));
    RunSteps(1);
    EXPECT_EQ(LinesOf("Lamp"), (Lines{"TriggerExit Aside", "TriggerEnter Aside"}));
}

// Kinematic bodies report the speed of their moves whether or not a dynamic body shares the world
// (without one, the world's step is left out), and the same speed either way.
TEST_F(PhysicsTest, KinematicBodiesReportTheirSpeedWithOrWithoutDynamicBodies) {
    world.SetGravity(Vec3(0.f));
    GameObject* runner = Make("Runner", Vec3(0.f));
    runner->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
    Rigidbody* kin = Body(runner, true);
    const auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            runner->GetTransform()->SetPosition(runner->GetTransform()->Position() + Vec3(0.f, 0.f, 0.1f));
            RunSteps(1);
        }
    };
    run(5);
    const Vec3 alone = kin->Velocity();
    EXPECT_NEAR(alone.z, 0.1f / Time().fixedDeltaTime, 1e-3f);
    EXPECT_NEAR(alone.x, 0.f, 1e-5f);
    GameObject* crate = Make("Crate", Vec3(20.f, 0.f, 0.f));
    crate->AddComponent<BoxCollider>(Vec3(1.f));
    Body(crate, false);
    run(5);
    EXPECT_NEAR(kin->Velocity().z, alone.z, 1e-4f);
    Destroy(crate);
    run(1);
    runner->GetTransform()->SetPosition(runner->GetTransform()->Position());
    RunSteps(1);  // standing still
    EXPECT_NEAR(glm::length(kin->Velocity()), 0.f, 1e-4f);
    RunSteps(3);  // resting, then off again, and back to the resting place
    run(1);
    EXPECT_NEAR(kin->Velocity().z, alone.z, 1e-4f);
    runner->GetTransform()->SetPosition(runner->GetTransform()->Position() - Vec3(0.f, 0.f, 0.1f));
    RunSteps(1);
    EXPECT_NEAR(kin->Velocity().z, -alone.z, 1e-4f);
    RunSteps(1);
    EXPECT_NEAR(glm::length(kin->Velocity()), 0.f, 1e-4f);
}

// Without dynamic bodies the world's step is left out and a kinematic body's turn rate is worked
// out only when read: its velocities are still Bullet's own to the bit, read or not, moving,
// turning or standing.
TEST_F(PhysicsTest, KinematicVelocitiesMatchTheSteppedWorldsToTheBit) {
    world.SetGravity(Vec3(0.f));
    const auto run = [&](bool withDynamicBody) {
        GameObject* crate = nullptr;
        if (withDynamicBody) {
            crate = Make("Crate", Vec3(50.f, 0.f, 0.f));
            crate->AddComponent<BoxCollider>(Vec3(1.f));
            Body(crate, false);
        }
        GameObject* runner = Make("Runner", Vec3(0.f));
        runner->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
        Rigidbody* kin = Body(runner, true);
        std::vector<std::array<uint32_t, 3>> seen;
        const auto note = [&](const Vec3& v) { seen.push_back(std::bit_cast<std::array<uint32_t, 3>>(v)); };
        for (int i = 0; i < 14; ++i) {
            Transform* t = runner->GetTransform();
            if (i != 6 && i != 7)
                t->SetPositionAndRotation(t->Position() + Vec3(0.03f * float(i), 0.f, 0.1f),
                                          t->Rotation() * EulerToQuat(Vec3(0.f, 7.f * float(i % 4), 1.5f)));
            RunSteps(1);
            if (i % 3 == 1) continue;  // unread steps
            note(kin->Velocity());
            note(kin->AngularVelocity());
        }
        Destroy(runner);
        if (crate) Destroy(crate);
        RunSteps(1);
        return seen;
    };
    const auto alone = run(false);
    const auto stepped = run(true);
    ASSERT_EQ(alone.size(), stepped.size());
    for (size_t k = 0; k < alone.size(); ++k) EXPECT_EQ(alone[k], stepped[k]) << "reading " << k;
    bool turned = false;
    for (size_t k = 1; k < alone.size(); k += 2) turned = turned || alone[k] != std::array<uint32_t, 3>{};
    EXPECT_TRUE(turned);
}

// A collider moves with the nearest body up its chain, as the chain stands: moved under a body
// (itself or an ancestor), it joins that body; moved out again, or the body gone, it is static.
TEST_F(PhysicsTest, AColliderFollowsTheBodyAboveItAsItsChainChanges) {
    GameObject* carrier = Make("Carrier", Vec3(0.f));
    Rigidbody* carrierBody = Body(carrier, true);
    GameObject* other = Make("Other", Vec3(-5.f, 0.f, 0.f));
    Rigidbody* otherBody = Body(other, true);
    GameObject* holder = Make("Holder", Vec3(5.f, 0.f, 0.f));
    GameObject* mid = GameObject::Create("Mid", holder->GetTransform());
    SphereCollider* part = Sphere("Part", Vec3(5.f, 0.f, 0.f), 0.5f, true);
    part->GetTransform()->SetParent(mid->GetTransform());
    RunSteps(2);
    EXPECT_EQ(part->AttachedBody(), nullptr);
    holder->GetTransform()->SetParent(carrier->GetTransform());  // an ancestor moves under the body
    RunSteps(1);
    EXPECT_EQ(part->AttachedBody(), carrierBody);
    Rigidbody* midBody = Body(mid, true);  // a nearer body comes
    RunSteps(1);
    EXPECT_EQ(part->AttachedBody(), midBody);
    midBody->SetEnabled(false);
    RunSteps(1);
    EXPECT_EQ(part->AttachedBody(), carrierBody);
    part->GetTransform()->SetParent(nullptr);  // out on its own
    RunSteps(1);
    EXPECT_EQ(part->AttachedBody(), nullptr);
    part->GetTransform()->SetParent(carrier->GetTransform());
    RunSteps(1);
    EXPECT_EQ(part->AttachedBody(), carrierBody);
    part->GetTransform()->SetParent(mid->GetTransform());  // back below mid, which is below the carrier
    RunSteps(1);
    EXPECT_EQ(part->AttachedBody(), carrierBody);
    holder->GetTransform()->SetParent(other->GetTransform());  // the chain between goes to another body
    RunSteps(1);
    EXPECT_EQ(part->AttachedBody(), otherBody);
    mid->GetTransform()->SetParent(nullptr);  // cut off above the collider, no body on the way
    RunSteps(1);
    EXPECT_EQ(part->AttachedBody(), nullptr);
}

}  // namespace
}  // namespace pf::test
