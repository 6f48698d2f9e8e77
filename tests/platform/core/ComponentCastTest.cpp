#include "platform/backend/HeadlessBackend.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pf {
namespace {

struct Plain : Component {};
struct Step : Behaviour {};
struct DeepStep : Step {};
struct Deeper : DeepStep {};
struct Other : Behaviour {};
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
// The component part sits behind another base: a cast has to move the pointer.
struct Listening : Listener, Behaviour {};
struct ListeningMore : Listening {};

// Every pair of (what the component is, what it is asked for) answers as dynamic_cast does.
struct Asks {
    std::function<const void*(Component*)> fast;
    std::function<const void*(Component*)> plain;
};
template <class T> Asks Ask() {
    return {[](Component* c) -> const void* { return ComponentCast<T>(c); },
            [](Component* c) -> const void* { return dynamic_cast<T*>(c); }};
}

class ComponentCasts : public ::testing::Test {
protected:
    Engine engine;
    HeadlessBackend backend{engine};
    GameObject* go = GameObject::Create("parts");
    std::vector<Component*> parts{go->AddComponent<Plain>(),    go->AddComponent<Step>(),
                                  go->AddComponent<DeepStep>(), go->AddComponent<Deeper>(),
                                  go->AddComponent<Other>(),    go->AddComponent<Listening>(),
                                  go->AddComponent<ListeningMore>()};
    std::vector<Asks> asks{Ask<Component>(), Ask<Behaviour>(), Ask<Plain>(),     Ask<Step>(),
                           Ask<DeepStep>(),  Ask<Deeper>(),    Ask<Other>(),     Ask<Listening>(),
                           Ask<ListeningMore>(), Ask<Listener>()};

    // Asked twice over, so the second round reads what the first kept.
    void ExpectAllAsDynamicCast() {
        for (int round = 0; round < 2; ++round)
            for (size_t a = 0; a < asks.size(); ++a)
                for (size_t p = 0; p < parts.size(); ++p)
                    EXPECT_EQ(asks[a].fast(parts[p]), asks[a].plain(parts[p]))
                        << "round " << round << ", ask " << a << ", part " << p;
    }
};

TEST_F(ComponentCasts, AnswerAsDynamicCastForEveryPairTwice) {
    ExpectAllAsDynamicCast();
    EXPECT_EQ(ComponentCast<Plain>(static_cast<Component*>(nullptr)), nullptr);
    // The pointer is moved to the asked part, not just passed on.
    auto* listening = static_cast<Listening*>(parts[5]);
    EXPECT_EQ(ComponentCast<Listening>(parts[5]), listening);
    EXPECT_EQ(ComponentCast<Listener>(parts[5]), static_cast<Listener*>(listening));
    EXPECT_NE(static_cast<const void*>(ComponentCast<Listener>(parts[5])), static_cast<const void*>(parts[5]));
}

TEST_F(ComponentCasts, AnotherThreadGetsTheSameAnswers) {
    std::thread other([this] { ExpectAllAsDynamicCast(); });
    other.join();
    ExpectAllAsDynamicCast();
}

TEST_F(ComponentCasts, GetComponentFindsTheFirstLiveOneOfTheType) {
    EXPECT_EQ(go->GetComponent<Step>(), parts[1]);
    EXPECT_EQ(go->GetComponent<Deeper>(), parts[3]);
    EXPECT_EQ(go->GetComponent<Listener>(), static_cast<Listener*>(static_cast<Listening*>(parts[5])));
    std::vector<DeepStep*> deep;
    go->GetComponents(deep);
    EXPECT_EQ(deep, (std::vector<DeepStep*>{static_cast<DeepStep*>(parts[2]), static_cast<DeepStep*>(parts[3])}));
    Destroy(parts[1]);  // pending until the frame ends: no longer found
    EXPECT_EQ(go->GetComponent<Step>(), parts[2]);
    EXPECT_EQ(go->GetComponent<Behaviour>(), parts[2]);
}

TEST(AsBehaviour, IsTheBehaviourOrNull) {
    Engine engine;
    HeadlessBackend backend{engine};
    GameObject* go = GameObject::Create("o");
    Component* plain = go->AddComponent<Plain>();
    Listening* listening = go->AddComponent<Listening>();
    Component* asComponent = listening;
    EXPECT_EQ(plain->AsBehaviour(), nullptr);
    EXPECT_EQ(asComponent->AsBehaviour(), static_cast<Behaviour*>(listening));
    EXPECT_EQ(static_cast<const Component*>(asComponent)->AsBehaviour(), static_cast<const Behaviour*>(listening));
}

// While a base destructor runs the object is of the base type, for dynamic_cast and for the kept
// answers alike.
std::vector<std::string> g_seen;
struct Dying : Behaviour {
    ~Dying() override;
};
struct DyingMore : Dying {};
Dying::~Dying() {
    g_seen.push_back(ComponentCast<DyingMore>(this) ? "more" : "base");
    g_seen.push_back(dynamic_cast<DyingMore*>(static_cast<Component*>(this)) ? "more" : "base");
}

TEST(ComponentCastWhileDying, SeesTheTypeThatIsLeft) {
    g_seen.clear();
    {
        Engine engine;
        HeadlessBackend backend{engine};
        GameObject* go = GameObject::Create("o");
        Component* c = go->AddComponent<DyingMore>();
        EXPECT_NE(ComponentCast<DyingMore>(c), nullptr);  // kept: this type is a DyingMore
        engine.DestroyImmediate(go);
    }
    EXPECT_EQ(g_seen, (std::vector<std::string>{"base", "base"}));
}

}  // namespace
}  // namespace pf
