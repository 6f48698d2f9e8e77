// Ray and shape casts, overlaps: layer masks, triggers, scale, and poses changed this frame.
#include "PhysicsFixture.h"

#include "platform/core/Log.h"

#include <array>
#include <bit>
#include <cstdint>

namespace pf::test {
namespace {

// Builds small scenes of named colliders and checks which ones the world's ray casts, shape casts
// and overlaps report, and how far away. Casts, Overlaps and BadInput each run one test body over
// a table of cases, with the scene built afresh for each case; the other tests stand alone. Many
// queries run before any physics step, so they also need the world to see colliders as soon as
// they are created or moved.
enum class Cast { Ray, Sphere, Box, Capsule };
// It is also the distance from a shape's centre to its front along +z, which the test takes off
// the expected distance, so each shape in Run has to reach exactly this far forward.
constexpr float kCastRadius = 0.25f;  // of every cast shape across the direction of travel

// One row of expectations, shared by all the cast kinds. faceZ is the near face of the box, its
// centre minus half its size: Mist at 3 with size 1 gives 2.5. It goes unread when no hit is
// expected.
struct CastCase {
    const char* name;
    uint32_t mask;
    QueryTriggers triggers;
    float maxDistance;
    const char* expected;  // null: no hit
    float faceZ;           // the surface the cast should stop at
};

// TooShort has to miss for every kind: Wall's face is at 4.5, so a ray needs 4.5 m and the other
// shapes 4.25 m, both beyond the 4 m allowed.
const CastCase kCastCases[] = {
    {"NearestOfAll", kAllLayers, QueryTriggers::Collide, 100.f, "Mist", 2.5f},
    {"TriggersIgnored", kAllLayers, QueryTriggers::Ignore, 100.f, "Wall", 4.5f},
    {"OtherLayerOnly", LayerBit(2), QueryTriggers::Collide, 100.f, "FarWall", 9.5f},
    {"BothLayers", LayerBit(1) | LayerBit(2), QueryTriggers::Ignore, 100.f, "Wall", 4.5f},
    {"EmptyLayer", LayerBit(3), QueryTriggers::Collide, 100.f, nullptr, 0.f},
    {"TooShort", LayerBit(1), QueryTriggers::Ignore, 4.f, nullptr, 0.f},
};

void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }

class Casts : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<Cast, CastCase>> {
protected:
    // Along +z from the origin: a trigger, a wall, then a wall on layer 2; beside the path, a
    // box that must never be hit, and a disabled wall in front of everything.
    Casts() {
        Box("Mist", Vec3(0, 0, 3.f), Vec3(1.f), true, 1);
        Box("Wall", Vec3(0, 0, 5.f), Vec3(1.f), false, 1);
        Box("FarWall", Vec3(0, 0, 10.f), Vec3(1.f), false, 2);
        // Spans x 2.5 to 3.5, while the widest cast shape, the capsule, reaches only 0.2 + 0.25 =
        // 0.45 to the side.
        Box("Aside", Vec3(3.f, 0, 7.f), Vec3(1.f), false, 1);
        // Spans z 1 to 2, so it would be the first hit in every case with layer 1 in the mask if a
        // disabled collider still counted.
        Box("Disabled", Vec3(0, 0, 1.5f), Vec3(1.f), false, 1)->SetEnabled(false);
    }

    std::optional<RaycastHit> Run(Cast cast, const CastCase& c) {
        const Vec3 forward(0, 0, 1);
        switch (cast) {
            case Cast::Ray: return world.Raycast(Vec3(0.f), forward, c.maxDistance, c.mask, c.triggers);
            case Cast::Sphere:
                return world.SphereCast(Vec3(0.f), kCastRadius, forward, c.maxDistance, c.mask, c.triggers);
            case Cast::Box:
                // The second argument is half extents: 0.3 across and 0.25 along the travel, so
                // the front of the box leads its centre by kCastRadius like the other shapes.
                return world.BoxCast(Vec3(0.f), Vec3(0.3f, 0.3f, kCastRadius), forward, Quat(1, 0, 0, 0),
                                     c.maxDistance, c.mask, c.triggers);
            case Cast::Capsule:
                // The segment lies along x, across the travel, so only the radius adds to the
                // reach; a segment along z would add its half length of 0.2.
                return world.CapsuleCast(Vec3(-0.2f, 0, 0), Vec3(0.2f, 0, 0), kCastRadius, forward, c.maxDistance,
                                         c.mask, c.triggers);
        }
        return {};
    }
};

TEST_P(Casts, HitTheNearestColliderOnTheMask) {
    const auto& [cast, c] = GetParam();
    const std::optional<RaycastHit> hit = Run(cast, c);
    if (!c.expected) {
        // The message is evaluated only when the expectation fails, which is when hit holds a
        // value to dereference.
        EXPECT_FALSE(hit.has_value()) << hit->collider->Owner()->Name();
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->Owner()->Name(), c.expected);
    // The distance is how far the shape's centre travels, while the point lies on the surface that
    // was met. For Wall a ray gives distance 4.5 and a sphere 4.5 - 0.25 = 4.25, yet point.z is
    // 4.5 for both.
    const float reach = cast == Cast::Ray ? 0.f : kCastRadius;
    EXPECT_NEAR(hit->distance, c.faceZ - reach, 0.02f);
    EXPECT_NEAR(hit->point.z, c.faceZ, 0.02f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
}

std::string CastName(const ::testing::TestParamInfo<std::tuple<Cast, CastCase>>& info) {
    // Indexed by the value of Cast, so the order must match the enumerators. The joined names,
    // such as SphereTooShort, must be unique within the suite and hold no spaces, or GoogleTest
    // rejects them.
    static const char* const kinds[] = {"Ray", "Sphere", "Box", "Capsule"};
    return std::string(kinds[int(std::get<0>(info.param))]) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Physics, Casts,
                         ::testing::Combine(::testing::Values(Cast::Ray, Cast::Sphere, Cast::Box, Cast::Capsule),
                                            ::testing::ValuesIn(kCastCases)),
                         CastName);

TEST_F(PhysicsTest, RaycastAllReturnsEachColliderOnceNearestFirst) {
    Box("Mist", Vec3(0, 0, 3.f), Vec3(1.f), true);
    Box("Wall", Vec3(0, 0, 5.f), Vec3(1.f));
    MeshCollider* ramp = Make("Ramp", Vec3(0, 0, 8.f))->AddComponent<MeshCollider>();
    // Two quads facing the ray: the ray crosses the mesh twice but it is one collider.
    ramp->SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
                  {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    std::vector<RaycastHit> hits;
    ASSERT_EQ(world.RaycastAll(Vec3(0.f), Vec3(0, 0, 1), 50.f, hits), 3);
    EXPECT_EQ(hits[0].collider->Owner()->Name(), "Mist");
    EXPECT_EQ(hits[1].collider->Owner()->Name(), "Wall");
    EXPECT_EQ(hits[2].collider->Owner()->Name(), "Ramp");
    // The quads stand at z 8 and 9; the single hit kept for the mesh is the nearer one.
    EXPECT_NEAR(hits[2].distance, 8.f, 1e-3f);
    EXPECT_EQ(world.RaycastAll(Vec3(0.f), Vec3(0, 0, 1), 50.f, hits, kAllLayers, QueryTriggers::Ignore), 2);
}

// A sphere trigger on a turning, moving body is found by queries as it stands, to the bit: the
// same hits as when the collider is placed anew at that pose.
TEST_F(PhysicsTest, AQueryMeetsASphereTriggerOnATurningBodyAsItStands) {
    GameObject* spinner = Make("Spinner", Vec3(0.f));
    Body(spinner, true);
    GameObject* ball = GameObject::Create("Ball", spinner->GetTransform());
    ball->GetTransform()->SetLocalPosition(Vec3(0.3f, 0.f, 0.f));
    SphereCollider* sphere = ball->AddComponent<SphereCollider>(0.7f);
    sphere->SetTrigger(true);
    for (int i = 0; i < 5; ++i) {
        spinner->GetTransform()->Rotate(Vec3(11.f, 23.f, 7.f));
        spinner->GetTransform()->Translate(Vec3(0.f, 0.f, 0.4f), true);
        RunSteps(1);
    }
    // Uses EXPECT because a fatal ASSERT needs a function that returns void; an empty list gives a
    // default hit, so hits[0] is not read then.
    const auto cast = [&] {
        std::vector<RaycastHit> hits;
        EXPECT_EQ(world.RaycastAll(Vec3(-3.f, 0.4f, 0.5f), Vec3(1.f, -0.1f, 0.45f), 20.f, hits), 1);
        return hits.empty() ? RaycastHit{} : hits[0];
    };
    const RaycastHit lazy = cast();
    // The first cast has to come before this line, since changing the flag is what makes the
    // collider be placed again. The pose itself stays the same.
    sphere->SetTrigger(false);  // placed anew, whole pose and all
    const RaycastHit placed = cast();
    using Bits = std::array<uint32_t, 3>;
    // Compares the stored bits, so even 0 and -0 would count as different. The cast to three
    // 32-bit words compiles only if the vector is exactly 12 bytes.
    EXPECT_EQ(std::bit_cast<Bits>(lazy.point), std::bit_cast<Bits>(placed.point));
    EXPECT_EQ(std::bit_cast<Bits>(lazy.normal), std::bit_cast<Bits>(placed.normal));
    EXPECT_EQ(std::bit_cast<uint32_t>(lazy.distance), std::bit_cast<uint32_t>(placed.distance));
}

struct OverlapCase {
    const char* name;
    bool box;  // else a sphere
    uint32_t mask;
    QueryTriggers triggers;
    // Compared as an ordered list, so the names stand in the order in which the scene creates the
    // colliders.
    std::vector<std::string> expected;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class Overlaps : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlaps, FindEveryColliderInsideOnTheMask) {
    const OverlapCase& c = GetParam();
    Sphere("Cloud", Vec3(0.f), 0.5f, true, 0);
    Box("Crate", Vec3(1.f, 0, 0), Vec3(1.f), false, 1);
    Box("Far", Vec3(10.f, 0, 0), Vec3(1.f), false, 1);
    // Its centre lies outside both query volumes, but its edge reaches x = -1.2 + 0.5 = -0.7, so a
    // partial overlap has to be enough.
    Body(Sphere("Ball", Vec3(-1.2f, 0, 0), 0.5f, false, 2)->Owner(), true);
    // This box and the next both reach into the query volumes, from y 0.5 and -0.5 outwards, so
    // only being disabled or inactive keeps them out.
    Box("Off", Vec3(0, 1.f, 0), Vec3(1.f), false, 1)->SetEnabled(false);
    Box("Hidden", Vec3(0, -1.f, 0), Vec3(1.f), false, 1)->Owner()->SetActive(false);
    // Moved this frame, before any step: the query must see it at its new place.
    Box("Late", Vec3(0, 0, 30.f), Vec3(1.f), false, 1)->GetTransform()->SetPosition(Vec3(0, 0, 1.f));

    std::vector<Collider*> found;
    // The box takes half extents: 0.6 in z just reaches Late, whose near face is at z 0.5 once
    // moved.
    const int count = c.box ? world.OverlapBox(Vec3(0.f), Vec3(1.f, 0.6f, 0.6f), found, Quat(1, 0, 0, 0), c.mask, c.triggers)
                            : world.OverlapSphere(Vec3(0.f), 1.f, found, c.mask, c.triggers);
    std::vector<std::string> names;
    for (Collider* col : found) names.push_back(col->Owner()->Name());
    EXPECT_EQ(count, int(found.size()));
    EXPECT_EQ(names, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Overlaps,
    ::testing::Values(
        OverlapCase{"SphereAll", false, kAllLayers, QueryTriggers::Collide, {"Cloud", "Crate", "Ball", "Late"}},
        OverlapCase{"SphereSolidsOnly", false, kAllLayers, QueryTriggers::Ignore, {"Crate", "Ball", "Late"}},
        OverlapCase{"SphereLayer1", false, LayerBit(1), QueryTriggers::Collide, {"Crate", "Late"}},
        OverlapCase{"BoxAll", true, kAllLayers, QueryTriggers::Collide, {"Cloud", "Crate", "Ball", "Late"}},
        OverlapCase{"BoxLayers0And2", true, LayerBit(0) | LayerBit(2), QueryTriggers::Collide, {"Cloud", "Ball"}},
        OverlapCase{"BoxNothing", true, 0u, QueryTriggers::Collide, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ShapesFollowTheLossyScale) {
    GameObject* parent = Make("Parent", Vec3(0, 0, 10.f));
    parent->GetTransform()->SetLocalScale(Vec3(2.f));
    GameObject* child = GameObject::Create("Block", parent->GetTransform());
    child->AddComponent<BoxCollider>(Vec3(1.f))->SetCenter(Vec3(0, 0, -0.5f));
    // Half of 1 m × 2, with the centre moved 0.5 m × 2 towards the ray.
    std::optional<RaycastHit> hit = world.Raycast(Vec3(0.f), Vec3(0, 0, 1));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 10.f - 1.f - 1.f, 1e-3f);

    // The centre moves to 10 - 0.5 × 6 = 7 and the near face to 7 - 3 = 4. No step runs in
    // between, so the query itself has to take up the new scale.
    child->GetTransform()->SetLocalScale(Vec3(1.f, 1.f, 3.f));  // lossy z scale 6
    hit = world.Raycast(Vec3(0.f), Vec3(0, 0, 1));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 10.f - 3.f - 3.f, 1e-3f);
}

// Bad arguments are refused with an error naming the problem, and nothing changes.
struct BadInputCase {
    const char* name;
    std::function<void(PhysicsWorld&, GameObject*)> action;
    const char* error;
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class BadInput : public PhysicsTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, IsRefusedWithAnErrorAndKeepsTheOldState) {
    const BadInputCase& c = GetParam();
    GameObject* go = Make("Target", Vec3(0, 0, 5.f));
    go->AddComponent<BoxCollider>(Vec3(2.f));
    go->AddComponent<SphereCollider>(0.5f);
    go->AddComponent<CapsuleCollider>(0.5f, 2.f);
    go->AddComponent<MeshCollider>(std::vector<Vec3>{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, std::vector<uint32_t>{0, 1, 2});
    GameObject* crate = Make("Crate", Vec3(5.f, 0, 0));
    crate->AddComponent<BoxCollider>();
    Body(crate, false)->SetMass(3.f);
    RunSteps(1);
    // Starts after the set-up and its step, so that only lines logged from the action on are
    // counted.
    LogCapture capture;
    c.action(world, go);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains(c.error)) << capture.Lines()[0].text;
    // All these values are checked after every case, so a refused call must also leave the other
    // components alone.
    EXPECT_EQ(go->GetComponent<BoxCollider>()->Size(), Vec3(2.f));
    EXPECT_EQ(go->GetComponent<SphereCollider>()->Radius(), 0.5f);
    EXPECT_EQ(go->GetComponent<CapsuleCollider>()->Height(), 2.f);
    EXPECT_EQ(go->GetComponent<MeshCollider>()->TriangleCount(), 1);
    EXPECT_EQ(crate->GetComponent<Rigidbody>()->Mass(), 3.f);
    EXPECT_EQ(world.Gravity(), Vec3(0, -9.81f, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, BadInput,
    ::testing::Values(
        BadInputCase{"NegativeBox", [](PhysicsWorld&, GameObject* go) { go->GetComponent<BoxCollider>()->SetSize(Vec3(1, -1, 1)); },
                     "BoxCollider on \"Target\": size must be finite and not negative"},
        BadInputCase{"NanRadius",
                     [](PhysicsWorld&, GameObject* go) { go->GetComponent<SphereCollider>()->SetRadius(std::nanf("")); },
                     "SphereCollider on \"Target\": radius must be finite"},
        BadInputCase{"NegativeCapsuleHeight",
                     [](PhysicsWorld&, GameObject* go) { go->GetComponent<CapsuleCollider>()->SetHeight(-2.f); },
                     "CapsuleCollider on \"Target\": height must be finite"},
        BadInputCase{"MeshIndexPastVertices",
                     [](PhysicsWorld&, GameObject* go) {
                         // Two vertices allow indices 0 and 1; the third index, at position 2,
                         // holds 2 and is out of range.
                         EXPECT_FALSE(go->GetComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
                     },
                     "index 2 points at vertex 2 of 2"},
        BadInputCase{"MeshPartialTriangle",
                     [](PhysicsWorld&, GameObject* go) {
                         EXPECT_FALSE(go->GetComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}));
                     },
                     "is not a multiple of 3"},
        BadInputCase{"ZeroMass",
                     [](PhysicsWorld&, GameObject*) { GameObject::Find("Crate")->GetComponent<Rigidbody>()->SetMass(0.f); },
                     "Rigidbody on \"Crate\": mass must be above zero"},
        BadInputCase{"InfiniteGravity",
                     [](PhysicsWorld& w, GameObject*) { w.SetGravity(Vec3(0, -INFINITY, 0)); }, "gravity must be finite"},
        BadInputCase{"ZeroRayDirection",
                     [](PhysicsWorld& w, GameObject*) { EXPECT_FALSE(w.Raycast(Vec3(0.f), Vec3(0.f)).has_value()); },
                     "Raycast: direction must be a finite, non-zero vector"},
        BadInputCase{"NegativeSphereCastRadius",
                     [](PhysicsWorld& w, GameObject*) {
                         EXPECT_FALSE(w.SphereCast(Vec3(0.f), -1.f, Vec3(0, 0, 1)).has_value());
                     },
                     "SphereCast: radius must be finite and not negative"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MeshColliderUnderABodyIsRefused) {
    GameObject* go = Make("Platform", Vec3(0.f));
    Body(go, true);
    LogCapture capture;
    go->AddComponent<MeshCollider>(std::vector<Vec3>{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, std::vector<uint32_t>{0, 1, 2});
    EXPECT_FALSE(world.Raycast(Vec3(0, 1.f, 0), Vec3(0, -1.f, 0)).has_value());
    EXPECT_TRUE(capture.Contains("MeshCollider on \"Platform\" is under Rigidbody \"Platform\": mesh colliders are static only"));
    // Without the body it is an ordinary static floor.
    Destroy(go->GetComponent<Rigidbody>());
    // Lets frames run so that the removal can take effect; the same mesh collider, not added
    // again, is then found by the same ray.
    RunSteps(1);
    EXPECT_TRUE(world.Raycast(Vec3(0, 1.f, 0), Vec3(0, -1.f, 0)).has_value());
}

}  // namespace
}  // namespace pf::test
