#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace pf {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation whichever way the angles wrap.
void ExpectSameRotation(const Quat& a, const Quat& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f); }

TEST(Transform, EulerRoundTripsInZXYOrder) {
    // Includes a pitch of 89, close to the pole at 90 where yaw and roll merge, and angles beyond
    // 180, which may come back as other numbers for the same rotation.
    const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {-40, 170, 5}, {89, 10, 0}, {300, 200, 100}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quat q = EulerToQuat(e);
        ExpectSameRotation(EulerToQuat(QuatToEuler(q)), q);
    }
}

// The pitch and yaw alone are the full conversion's, bit for bit, also at and near the gimbal
// lock, for signed zeros and for unnormalised rotations.
TEST(Transform, PitchAndYawAreTheFullConversionsBitForBit) {
    std::vector<Quat> cases = {Quat(1, 0, 0, 0), Quat(1, -0.f, 0, -0.f), Quat(-0.f, 0, 1, 0), Quat(0, 0, 0, 1),
                               EulerToQuat({90, 0, 0}), EulerToQuat({-90, 30, 0}), EulerToQuat({89.9f, 10, 5}),
                               EulerToQuat({0, 359.9999f, 0}), Quat(3.f, -2.f, 0.5f, 7.f)};
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> part(-1.f, 1.f), angle(-720.f, 720.f);
    for (int i = 0; i < 2000; ++i) cases.push_back(Quat(part(rng), part(rng), part(rng), part(rng)));
    for (int i = 0; i < 2000; ++i) cases.push_back(EulerToQuat({angle(rng), angle(rng), i % 2 ? 0.f : angle(rng)}));
    for (const Quat& q : cases) {
        const Vec3 full = QuatToEuler(q);
        const Vec2 got = QuatToPitchYaw(q);
        ASSERT_EQ(std::memcmp(&got.x, &full.x, sizeof(float)), 0) << q.w << " " << q.x << " " << q.y << " " << q.z;
        ASSERT_EQ(std::memcmp(&got.y, &full.y, sizeof(float)), 0) << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
}

TEST(Transform, EulerAppliesZThenXThenY) {
    // Z 90 turns +X to +Y; X 90 then turns +Y to +Z; Y 90 then turns +Z to +X.
    ExpectNear(EulerToQuat({90, 90, 90}) * Vec3(1, 0, 0), Vec3(1, 0, 0));
    ExpectNear(EulerToQuat({0, 0, 90}) * Vec3(1, 0, 0), Vec3(0, 1, 0));
    // The order shows here: Z first takes +X to +Y, and X then takes it to +Z. With X first, +X
    // would stay put and Z would leave it at +Y.
    ExpectNear(EulerToQuat({90, 0, 90}) * Vec3(1, 0, 0), Vec3(0, 0, 1));
}

TEST(Transform, AxesOfALeftHandedFrame) {
    Engine engine;
    auto* go = GameObject::Create("a");
    Transform* t = go->GetTransform();
    ExpectNear(t->Forward(), {0, 0, 1});
    ExpectNear(t->Right(), {1, 0, 0});
    ExpectNear(t->Up(), {0, 1, 0});
    t->SetEuler({0, 90, 0});  // turning right: forward goes to +X
    ExpectNear(t->Forward(), {1, 0, 0});
    ExpectNear(t->Right(), {0, 0, -1});
    t->SetEuler({90, 0, 0});  // pitching down: forward goes to -Y
    ExpectNear(t->Forward(), {0, -1, 0});
}

TEST(Transform, ReparentKeepsWorldOrLocalPose) {
    Engine engine;
    auto* parent = GameObject::Create("p");
    parent->GetTransform()->SetPosition({5, 0, 0});
    parent->GetTransform()->SetEuler({0, 90, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("c");
    child->GetTransform()->SetPosition({5, 0, 4});
    child->GetTransform()->SetEuler({0, 90, 0});

    child->GetTransform()->SetParent(parent->GetTransform(), true);
    ExpectNear(child->GetTransform()->Position(), {5, 0, 4});
    ExpectSameRotation(child->GetTransform()->Rotation(), EulerToQuat({0, 90, 0}));
    ExpectNear(child->GetTransform()->LossyScale(), {1, 1, 1});
    // The offset from the parent is (0, 0, 4). Undoing the parent's yaw of 90 makes it (-4, 0, 0),
    // and its scale of 2 halves that to (-2, 0, 0).
    ExpectNear(child->GetTransform()->LocalPosition(), {-2, 0, 0});

    auto* other = GameObject::Create("o");
    other->GetTransform()->SetLocalPosition({1, 2, 3});
    other->GetTransform()->SetParent(parent->GetTransform(), false);
    ExpectNear(other->GetTransform()->LocalPosition(), {1, 2, 3});
    // The local numbers stay and the world pose changes: (1, 2, 3) is scaled to (2, 4, 6), turned
    // to (6, 4, -2) and moved to (11, 4, -2).
    ExpectNear(other->GetTransform()->Position(), parent->GetTransform()->TransformPoint({1, 2, 3}));
}

TEST(Transform, PointAndDirectionConversionsInvert) {
    Engine engine;
    auto* go = GameObject::Create("a");
    Transform* t = go->GetTransform();
    t->SetPosition({1, 2, 3});
    t->SetEuler({10, 20, 30});
    // Three different factors, so that a mixed-up axis would show.
    t->SetLocalScale({2, 3, 4});
    const Vec3 p(0.5f, -1.f, 2.f);
    ExpectNear(t->InverseTransformPoint(t->TransformPoint(p)), p);
    ExpectNear(t->InverseTransformDirection(t->TransformDirection(p)), p);
    // Length 1 although z is scaled by 4: directions are rotated only.
    EXPECT_NEAR(glm::length(t->TransformDirection({0, 0, 1})), 1.f, 1e-5f);
}

// World poses, rotations and inverses are kept between reads; every change at or above a
// transform must show in the next read, however deep and however the change comes.
TEST(Transform, KeptWorldValuesFollowEveryChangeAbove) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->GetTransform());
    GameObject* c = GameObject::Create("c", b->GetTransform());
    GameObject* other = GameObject::Create("other");
    Transform* t = c->GetTransform();
    t->SetLocalPosition({1.f, 2.f, 3.f});
    t->SetLocalEuler({0.f, 30.f, 0.f});
    const auto expectPose = [&](const char* step) {
        SCOPED_TRACE(step);
        // The plain chain, worked out here from the local poses.
        Quat q = t->LocalRotation();
        Mat4 m = glm::translate(Mat4(1.f), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                 glm::scale(Mat4(1.f), t->LocalScale());
        for (const Transform* p = t->Parent(); p; p = p->Parent()) {
            q = p->LocalRotation() * q;
            m = glm::translate(Mat4(1.f), p->LocalPosition()) * glm::mat4_cast(p->LocalRotation()) *
                glm::scale(Mat4(1.f), p->LocalScale()) * m;
        }
        ExpectSameRotation(t->Rotation(), glm::normalize(q));
        ExpectNear(t->Position(), Vec3(m[3]));
        ExpectNear(t->InverseTransformPoint(Vec3(5.f, -1.f, 2.f)), Vec3(glm::inverse(m) * Vec4(5.f, -1.f, 2.f, 1.f)));
    };
    expectPose("first read");
    expectPose("read again");
    a->GetTransform()->SetLocalEuler({10.f, 0.f, 40.f});
    expectPose("the root turned");
    b->GetTransform()->SetLocalPosition({0.f, 4.f, 0.f});
    b->GetTransform()->SetLocalScale({2.f, 1.f, 1.f});
    expectPose("the middle moved and grew");
    t->SetRotation(EulerToQuat({0.f, 90.f, 0.f}));
    expectPose("turned in world space");
    other->GetTransform()->SetLocalEuler({0.f, 0.f, 90.f});
    other->GetTransform()->SetLocalPosition({7.f, 0.f, 0.f});
    b->GetTransform()->SetParent(other->GetTransform(), false);
    expectPose("moved under another parent");
    other->GetTransform()->SetLocalEuler({45.f, 0.f, 0.f});
    expectPose("the new parent turned");
}

// World matrices as glm composes them: each level translate · mat3_cast(rotation) · scale, the
// parent's matrix times it with the affine rows summed in column order. Bit for bit, as world
// poses feed the game's state.
TEST(Transform, WorldMatricesAreGlmsCompositionBitForBit) {
    Engine engine;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> part(-1.f, 1.f), place(-50.f, 50.f), size(0.2f, 3.f);
    const auto local = [](const Vec3& p, const Quat& q, const Vec3& s) {
        const glm::mat3 r = glm::mat3_cast(q);
        return Mat4(Vec4(r[0] * s.x, 0.f), Vec4(r[1] * s.y, 0.f), Vec4(r[2] * s.z, 0.f), Vec4(p, 1.f));
    };
    const auto affine = [](const Mat4& a, const Mat4& b) {
        Mat4 out;
        for (int j = 0; j < 4; ++j) out[j] = a[0] * b[j].x + a[1] * b[j].y + a[2] * b[j].z;
        out[3] += a[3];
        return out;
    };
    for (int round = 0; round < 200; ++round) {
        Transform* parent = nullptr;
        Mat4 expected(1.f);
        for (int depth = 0; depth < 3; ++depth) {
            Transform* t = GameObject::Create("t", parent)->GetTransform();
            const Vec3 p(place(rng), place(rng), place(rng));
            // Plain turns with signed zeros, about one axis, and any turn.
            const Quat q = round % 3 == 0   ? Quat(1.f, -0.f, 0.f, -0.f)
                           : round % 3 == 1 ? glm::angleAxis(part(rng) * 3.f, Vec3(0, 1, 0))
                                            : Quat(part(rng), part(rng), part(rng), part(rng));
            const Vec3 s(size(rng), round % 2 ? size(rng) : 1.f, size(rng));
            t->SetLocalPositionAndRotation(p, q);
            t->SetLocalScale(s);
            const Mat4 own = local(p, t->LocalRotation(), s);
            expected = parent ? affine(expected, own) : own;
            const Mat4& got = t->LocalToWorld();
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "round " << round << ", depth " << depth;
            parent = t;
        }
    }
}

// A transform keeps its local rotation and scale as matrix columns between reads: after every
// kind of change to a chain (place, turn, size, both at once, a zero's sign, a new parent) the
// world matrices still equal glm's composition bit for bit.
TEST(Transform, KeptLocalColumnsFollowEveryChange) {
    Engine engine;
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> part(-1.f, 1.f), place(-20.f, 20.f), size(0.5f, 2.f);
    std::uniform_int_distribution<int> pick(0, 3), change(0, 6);
    std::vector<Transform*> nodes;
    for (int i = 0; i < 4; ++i) nodes.push_back(GameObject::Create("n", i ? nodes.back() : nullptr)->GetTransform());
    Transform* spare = GameObject::Create("spare")->GetTransform();
    spare->SetLocalPositionAndRotation({1.f, 2.f, 3.f}, EulerToQuat({0.f, 40.f, 0.f}));
    const auto expectedWorld = [](const Transform* t) {
        std::vector<const Transform*> chain;
        for (; t; t = t->Parent()) chain.push_back(t);
        Mat4 m(1.f);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const glm::mat3 r = glm::mat3_cast((*it)->LocalRotation());
            const Vec3 s = (*it)->LocalScale();
            const Mat4 own(Vec4(r[0] * s.x, 0.f), Vec4(r[1] * s.y, 0.f), Vec4(r[2] * s.z, 0.f),
                           Vec4((*it)->LocalPosition(), 1.f));
            if (it == chain.rbegin()) {
                m = own;
                continue;
            }
            Mat4 out;
            for (int j = 0; j < 4; ++j) out[j] = m[0] * own[j].x + m[1] * own[j].y + m[2] * own[j].z;
            out[3] += m[3];
            m = out;
        }
        return m;
    };
    for (int step = 0; step < 600; ++step) {
        Transform* t = nodes[size_t(pick(rng))];
        const Quat q = glm::normalize(Quat(part(rng), part(rng), part(rng), part(rng)));
        switch (change(rng)) {
            case 0: t->SetLocalPosition({place(rng), place(rng), place(rng)}); break;
            case 1: t->SetLocalRotation(q); break;
            case 2: t->SetLocalScale({size(rng), size(rng), size(rng)}); break;
            case 3: t->SetLocalPositionAndRotation({place(rng), place(rng), place(rng)}, q); break;
            case 4: {  // the same turn with a zero of the other sign, and a new place
                const Quat plain = step % 2 ? Quat(1.f, 0.f, -0.f, 0.f) : Quat(1.f, -0.f, 0.f, -0.f);
                t->SetLocalPositionAndRotation({place(rng), 0.f, 0.f}, plain);
                break;
            }
            case 5: t->SetRotation(q); break;
            default: {  // keeping the world pose (new locals worked out) or the local one
                Transform* to = step % 3 == 0 ? spare : step % 3 == 1 ? nullptr : nodes[size_t(pick(rng))];
                t->SetParent(to == t ? nullptr : to, step % 2 == 0);
                break;
            }
        }
        // Some steps read one transform only, so the others take several changes unread.
        const Transform* one = nodes[size_t(pick(rng))];
        for (const Transform* n : {nodes[0], nodes[1], nodes[2], nodes[3], spare}) {
            if (step % 4 != 0 && n != one) continue;
            const Mat4 expected = expectedWorld(n);
            const Mat4& got = n->LocalToWorld();
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "step " << step;
        }
    }
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    Engine engine;
    auto* go = GameObject::Create("a");
    Transform* t = go->GetTransform();
    t->SetPosition({0, 10, -10});
    t->LookAt({0, 0, 0});
    ExpectNear(t->Forward(), glm::normalize(Vec3(0, -10, 10)));
    // Forward alone leaves the roll open; this rules out an upside-down result.
    EXPECT_GT(t->Up().y, 0.f);
}

// Adds its own name to a list it does not own, so the order and number of calls can be read there;
// the list must outlive the watcher.
struct CountingWatcher final : TransformWatcher {
    CountingWatcher(std::vector<std::string>* heardBy, std::string called) : heard(heardBy), name(std::move(called)) {}
    std::vector<std::string>* heard;
    std::string name;
    void OnTransformChanged(Transform&) override { heard->push_back(name); }
};

// Watchers deep below hear every move above them, also once the subtree is dirty already (the
// walk stops early only where nothing watches), and stop hearing when moved out or removed.
TEST(Transform, WatchersBelowHearEveryMoveAboveThem) {
    Engine engine;
    std::vector<std::string> heard;
    CountingWatcher a(&heard, "a"), b(&heard, "b");
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid");
    auto* leaf = GameObject::Create("leaf");
    auto* plain = GameObject::Create("plain");
    mid->GetTransform()->SetParent(root->GetTransform());
    leaf->GetTransform()->SetParent(mid->GetTransform());
    // A branch without watchers, where the walk may stop early; its position must still come out
    // right.
    plain->GetTransform()->SetParent(root->GetTransform());
    leaf->GetTransform()->AddWatcher(&a);
    leaf->GetTransform()->AddWatcher(&b);
    leaf->GetTransform()->AddWatcher(&a);  // once only

    for (int i = 1; i <= 3; ++i) {  // no position read in between: everything stays dirty
        heard.clear();
        root->GetTransform()->SetLocalPosition({float(i), 0, 0});
        EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"})) << i;
    }
    ExpectNear(leaf->GetTransform()->Position(), {3, 0, 0});
    ExpectNear(plain->GetTransform()->Position(), {3, 0, 0});
    root->GetTransform()->SetLocalPosition({4, 0, 0});
    ExpectNear(leaf->GetTransform()->Position(), {4, 0, 0});

    // Moved out of the tree: moves of the old root no longer reach it, the new parent's do.
    auto* other = GameObject::Create("other");
    mid->GetTransform()->SetParent(other->GetTransform());
    // Drops what the reparenting itself may have reported, so that only the later moves count.
    heard.clear();
    root->GetTransform()->SetLocalPosition({5, 0, 0});
    EXPECT_TRUE(heard.empty());
    other->GetTransform()->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));

    heard.clear();
    leaf->GetTransform()->RemoveWatcher(&a);
    other->GetTransform()->SetLocalPosition({0, 2, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
    leaf->GetTransform()->RemoveWatcher(&b);
    heard.clear();
    other->GetTransform()->SetLocalPosition({0, 3, 0});
    EXPECT_TRUE(heard.empty());
    // The leaf was at x = 4 when mid moved under other, and that world place was kept; other's y
    // of 3 is added.
    ExpectNear(leaf->GetTransform()->Position(), {4, 3, 0});
}

// The walk after a move reaches every watcher below in tree order (each transform's watchers in
// the order they were added, then its children in sibling order), whatever was dirty before and
// however the watchers, parents and sibling orders changed in between.
TEST(Transform, WatchersHearInTreeOrderThroughEveryChangeOfTheTree) {
    Engine engine;
    std::mt19937 rng(31);
    constexpr int kNodes = 14;
    std::vector<Transform*> nodes;
    std::vector<std::string> heard;
    std::vector<std::unique_ptr<CountingWatcher>> watchers;
    for (int i = 0; i < kNodes; ++i) {
        Transform* parent = i ? nodes[size_t(std::uniform_int_distribution<int>(0, i - 1)(rng))] : nullptr;
        nodes.push_back(GameObject::Create("n" + std::to_string(i), parent)->GetTransform());
    }
    for (int i = 0; i < 10; ++i) watchers.push_back(std::make_unique<CountingWatcher>(&heard, "w" + std::to_string(i)));
    const auto expectedFrom = [](const Transform* t) {
        std::vector<std::string> out;
        const auto walk = [&out](const auto& self, const Transform* n) -> void {
            for (TransformWatcher* w : n->Watchers()) out.push_back(static_cast<CountingWatcher*>(w)->name);
            for (const Transform* c : n->Children()) self(self, c);
        };
        walk(walk, t);
        return out;
    };
    std::uniform_int_distribution<int> node(0, kNodes - 1), watcher(0, 9), op(0, 7);
    Transform* last = nodes[0];
    std::uniform_real_distribution<float> place(-5.f, 5.f);
    for (int step = 0; step < 3000; ++step) {
        Transform* t = nodes[size_t(node(rng))];
        switch (op(rng)) {
            case 0: t->AddWatcher(watchers[size_t(watcher(rng))].get()); break;
            case 1: t->RemoveWatcher(watchers[size_t(watcher(rng))].get()); break;
            case 2: {
                Transform* to = nodes[size_t(node(rng))];
                t->SetParent(to == t || to->IsChildOf(t) ? nullptr : to, step % 2 == 0);
                break;
            }
            case 3: t->SetSiblingIndex(std::uniform_int_distribution<int>(0, 4)(rng)); break;
            case 4: (void)t->Position(); break;  // cleans it and the chain above
            default: {  // a move of this one, or of the top above the last one changed
                Transform* moved = step % 2 ? t : last;
                while (step % 4 == 1 && moved->Parent()) moved = moved->Parent();
                heard.clear();
                moved->SetLocalPosition({place(rng), place(rng), place(rng)});
                ASSERT_EQ(heard, expectedFrom(moved)) << "step " << step;
                break;
            }
        }
        last = t;
    }
}

// Watched children are heard in their sibling order also while everything is dirty (nothing is
// read in between), through reorders and watchers that come and go on the way down.
TEST(Transform, ADirtyTreeHearsItsWatchersInTheirNewOrder) {
    Engine engine;
    std::vector<std::string> heard;
    CountingWatcher a(&heard, "a"), b(&heard, "b"), c(&heard, "c"), d(&heard, "d");
    Transform* root = GameObject::Create("root")->GetTransform();
    Transform* ta = GameObject::Create("a", root)->GetTransform();
    Transform* tb = GameObject::Create("b", root)->GetTransform();
    Transform* tc = GameObject::Create("c", root)->GetTransform();
    Transform* deep = GameObject::Create("deep", GameObject::Create("mid", tb)->GetTransform())->GetTransform();
    ta->AddWatcher(&a);
    tb->AddWatcher(&b);
    const auto moveRoot = [&](float x) {
        heard.clear();
        root->SetLocalPosition({x, 0.f, 0.f});
        return heard;
    };
    using Heard = std::vector<std::string>;
    EXPECT_EQ(moveRoot(1.f), (Heard{"a", "b"}));
    tc->AddWatcher(&c);
    EXPECT_EQ(moveRoot(2.f), (Heard{"a", "b", "c"}));
    tc->SetSiblingIndex(0);
    EXPECT_EQ(moveRoot(3.f), (Heard{"c", "a", "b"}));
    deep->AddWatcher(&d);
    EXPECT_EQ(moveRoot(4.f), (Heard{"c", "a", "b", "d"}));
    tb->RemoveWatcher(&b);
    EXPECT_EQ(moveRoot(5.f), (Heard{"c", "a", "d"}));
    ta->SetSiblingIndex(2);
    EXPECT_EQ(moveRoot(6.f), (Heard{"c", "d", "a"}));
    tc->SetParent(deep, false);
    EXPECT_EQ(moveRoot(7.f), (Heard{"d", "c", "a"}));
    deep->RemoveWatcher(&d);
    EXPECT_EQ(moveRoot(8.f), (Heard{"c", "a"}));
    // A destroyed child leaves with its watchers.
    Transform* gone = GameObject::Create("gone", root)->GetTransform();
    gone->AddWatcher(&d);
    EXPECT_EQ(moveRoot(9.f), (Heard{"c", "a", "d"}));
    engine.DestroyImmediate(gone->Owner());
    EXPECT_EQ(moveRoot(10.f), (Heard{"c", "a"}));
}

}  // namespace
}  // namespace pf
