// The collider → component cache and the box collider setters.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "base/ColliderEM.h"

#include <gtest/gtest.h>

namespace {

using Norvik::ExtensionMethod::ColliderEM;

struct Piece : pf::Behaviour {};
struct Other : pf::Behaviour {};

class ColliderCache : public ::testing::Test {
protected:
    pf::Engine engine;
    // Takes the engine by reference, so it is declared after it. Members are destroyed in reverse
    // order, which means the backend goes first while the engine still exists.
    pf::HeadlessBackend backend{engine};
};

TEST_F(ColliderCache, TheFirstAnswerIsKeptEvenWhenItWasEmpty) {
    pf::GameObject* go = pf::GameObject::Create("plain");
    auto* box = go->AddComponent<pf::BoxCollider>();
    EXPECT_EQ(ColliderEM::GetComponentFromCache<Piece>(box), nullptr);
    go->AddComponent<Piece>();
    EXPECT_EQ(ColliderEM::GetComponentFromCache<Piece>(box), nullptr);  // no second lookup

    pf::GameObject* withPiece = pf::GameObject::Create("piece");
    Piece* piece = withPiece->AddComponent<Piece>();
    auto* pieceBox = withPiece->AddComponent<pf::BoxCollider>();
    EXPECT_EQ(ColliderEM::GetComponentFromCache<Piece>(pieceBox), piece);
    EXPECT_EQ(ColliderEM::GetComponentFromCache<Other>(pieceBox), nullptr);  // one cache per type
    EXPECT_EQ(ColliderEM::GetComponentFromCache<Piece>(nullptr), nullptr);

    // A cached component destroyed later reads as empty, never as a dangling pointer.
    pf::Destroy(piece);
    // Runs a frame so the destruction is carried out. The Piece added afterwards would be found by
    // a fresh lookup, so the null below shows that the old entry still answers.
    backend.Step();
    withPiece->AddComponent<Piece>();
    EXPECT_EQ(ColliderEM::GetComponentFromCache<Piece>(pieceBox), nullptr);
}

TEST_F(ColliderCache, ANewColliderInADeadOnesPlaceGetsItsOwnLookup) {
    pf::GameObject* first = pf::GameObject::Create("first");
    first->AddComponent<Piece>();
    auto* oldBox = first->AddComponent<pf::BoxCollider>();
    ASSERT_NE(ColliderEM::GetComponentFromCache<Piece>(oldBox), nullptr);
    const uint32_t oldSlot = oldBox->HandleIndex();
    // Made before the old box dies, so the new box is the first thing created once the slot is
    // free. It has no Piece, while the one on "first" stays alive, so a stale entry would answer
    // with a non-null pointer.
    pf::GameObject* second = pf::GameObject::Create("second");
    pf::Destroy(oldBox);
    backend.Step();

    auto* newBox = second->AddComponent<pf::BoxCollider>();
    // The handle table hands the freed slot out again, so the old entry's slot is in use.
    ASSERT_EQ(newBox->HandleIndex(), oldSlot);
    EXPECT_EQ(ColliderEM::GetComponentFromCache<Piece>(newBox), nullptr);
    // The opposite case: here a fresh lookup has something to find, so a cache that simply
    // answered null for later colliders would fail.
    Piece* own = pf::GameObject::Create("third")->AddComponent<Piece>();
    auto* thirdBox = own->Owner()->AddComponent<pf::BoxCollider>();
    EXPECT_EQ(ColliderEM::GetComponentFromCache<Piece>(thirdBox), own);
}

TEST_F(ColliderCache, EntriesOfDeadCollidersDoNotPileUp) {
    // 20 rounds of 50 make 1000 lookups on colliders that all die. A count under 300 is possible
    // only if entries of dead colliders are dropped along the way.
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 50; ++i) {
            auto* go = pf::GameObject::Create("piece");
            go->AddComponent<Piece>();
            ColliderEM::GetComponentFromCache<Piece>(go->AddComponent<pf::BoxCollider>());
            pf::Destroy(go);
        }
        backend.Step();
    }
    EXPECT_LT(Norvik::Cache::CacheCollider<Piece>::Count(), 300u);
}

TEST_F(ColliderCache, BoxSettersChangeOneAxis) {
    // Three different numbers per vector, so a setter that writes the wrong axis or swaps two of
    // them cannot pass.
    auto* box = pf::GameObject::Create("box")->AddComponent<pf::BoxCollider>(pf::Vec3(1, 2, 3));
    box->SetCenter(pf::Vec3(4, 5, 6));
    ColliderEM::ChangeBoxColliderSizeX(box, 7);
    ColliderEM::ChangeBoxColliderSizeY(box, 8);
    EXPECT_EQ(box->Size(), pf::Vec3(7, 8, 3));
    ColliderEM::ChangeBoxColliderSizeZ(box, 9);
    EXPECT_EQ(box->Size(), pf::Vec3(7, 8, 9));
    ColliderEM::ChangeBoxColliderCenterX(box, -1);
    EXPECT_EQ(box->Center(), pf::Vec3(-1, 5, 6));
    ColliderEM::ChangeBoxColliderCenterY(box, -2);
    ColliderEM::ChangeBoxColliderCenterZ(box, -3);
    EXPECT_EQ(box->Center(), pf::Vec3(-1, -2, -3));
}

}  // namespace
