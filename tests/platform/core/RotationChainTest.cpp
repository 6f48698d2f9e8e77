/*
 * Pins down when results kept from earlier work may be used again. Two RotationChain readings of a
 * transform may compare equal only while the rotations and parent links they cover are unchanged,
 * and a chain too deep to hold must not compare equal at all. The angle conversions must return
 * the same bits whatever was converted before, and the yaw worked out alone must agree with the
 * full conversion.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RotationChain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pf {
namespace {

bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A reading stays equal only while nothing a world rotation on the chain is worked out from moves.
TEST(RotationChain, ReadingsDifferOnceAnyRotationOnTheChainOrItsShapeChanges) {
    Engine engine;
    struct Case {
        std::string change;
        std::function<void(Transform& top, Transform& mid, Transform& leaf, Transform& other)> apply;
        bool same;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Transform&, Transform&, Transform&, Transform&) {}, true},
        {"a position", [](Transform&, Transform& mid, Transform&, Transform&) { mid.SetLocalPosition({1, 2, 3}); }, true},
        {"the same rotation again",
         [](Transform&, Transform& mid, Transform&, Transform&) { mid.SetLocalEuler({0, 30, 0}); }, true},
        {"the leaf's rotation", [](Transform&, Transform&, Transform& leaf, Transform&) { leaf.SetLocalEuler({0, 0, 1}); }, false},
        {"the top's rotation", [](Transform& top, Transform&, Transform&, Transform&) { top.SetLocalEuler({1, 0, 0}); }, false},
        {"another parent with the same rotation",
         [](Transform&, Transform& mid, Transform& leaf, Transform& other) {
             // other now has the same 30 degree turn as mid and also hangs under top, and passing
             // false keeps leaf's local rotation. The rotations along the chain are thus equal in
             // value, and only the changed parent can make the readings differ.
             other.SetLocalEuler({0, 30, 0});
             leaf.SetParent(&other, false);
             (void)mid;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        GameObject* top = GameObject::Create("Top");
        GameObject* mid = GameObject::Create("Mid", top->GetTransform());
        GameObject* leaf = GameObject::Create("Leaf", mid->GetTransform());
        GameObject* other = GameObject::Create("Other", top->GetTransform());
        mid->GetTransform()->SetLocalEuler({0, 30, 0});
        RotationChain before;
        ASSERT_TRUE(before.Read(leaf->GetTransform()));
        c.apply(*top->GetTransform(), *mid->GetTransform(), *leaf->GetTransform(), *other->GetTransform());
        RotationChain after;
        ASSERT_TRUE(after.Read(leaf->GetTransform()));
        EXPECT_EQ(after.SameAs(before), c.same);
        engine.DestroyImmediate(top);
    }
}

TEST(RotationChain, AChainDeeperThanItHoldsNeverReadsTheSame) {
    Engine engine;
    Transform* t = GameObject::Create("Root")->GetTransform();
    // With the root this makes kMaxDepth + 1 transforms on the chain.
    for (int i = 0; i < RotationChain::kMaxDepth; ++i) t = GameObject::Create("Node", t)->GetTransform();
    RotationChain a, b;
    EXPECT_FALSE(a.Read(t));
    EXPECT_FALSE(b.Read(t));
    // Two failed readings of one unchanged transform must still differ, or a caller would take a
    // chain that could not be read for one that has not turned.
    EXPECT_FALSE(a.SameAs(b));
}

// Angles read back from a rotation come out bit for bit as a first conversion of it would, whatever
// was converted before (signed zeros and near neighbours included).
TEST(Transform, EulerReadBackMatchesAFreshConversionBitForBit) {
    // The second to fourth entries are equal under == and differ only in the signs of zeros, so a
    // kept result looked up with == would hand one the angles of another.
    const std::vector<Quat> qs = {
        EulerToQuat({0, 30, 0}), Quat(1.f, 0.f, 0.f, 0.f), Quat(1.f, -0.f, 0.f, -0.f), Quat(1.f, 0.f, -0.f, 0.f),
        EulerToQuat({10, 20, 30}), EulerToQuat({10, 20, 30.00001f}), EulerToQuat({0, 30, 0}), EulerToQuat({-90, 0, 0}),
    };
    std::vector<Vec3> here;
    // The second round asks for each rotation again after the others were converted; here[9], for
    // example, belongs to qs[9 % 8] = qs[1].
    for (int round = 0; round < 2; ++round)
        for (const Quat& q : qs) here.push_back(QuatToEuler(q));
    for (size_t i = 0; i < here.size(); ++i) {
        Vec3 fresh;
        std::thread([&] { fresh = QuatToEuler(qs[i % qs.size()]); }).join();  // a thread starts with nothing kept
        EXPECT_TRUE(SameBits(here[i], fresh)) << "case " << i;
    }
}

// The yaw alone is the yaw of the three angles, bit for bit: upright rigs set frames from it.
TEST(Transform, YawAloneIsTheEulerYawBitForBit) {
    std::vector<Quat> qs = {Quat(1.f, 0.f, 0.f, 0.f), Quat(1.f, -0.f, 0.f, -0.f), EulerToQuat({90, 0, 0}),
                            EulerToQuat({-90, 10, 0}), EulerToQuat({89.9999f, 30, 5}), Quat(0.f, 0.f, 0.f, 0.f)};
    uint32_t seed = 12345;
    const auto next = [&seed] {
        // Unsigned overflow wraps, so the sequence is the same everywhere. The top 24 bits fit a
        // float exactly and give a fraction in [0, 1), scaled to [-360, 360): seed >> 8 = 2^23
        // gives 0.5 and so 0 degrees.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) * 720.f - 360.f;
    };
    for (int i = 0; i < 2000; ++i) qs.push_back(EulerToQuat({next(), next(), next()}));
    for (const Quat& q : qs) {
        const float alone = QuatToYaw(q), ofThree = QuatToEuler(q).y;
        EXPECT_EQ(std::memcmp(&alone, &ofThree, sizeof alone), 0) << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
}

}  // namespace
}  // namespace pf
