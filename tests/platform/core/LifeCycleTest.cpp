/*
 * Pins down when behaviour hooks run as objects are created, switched on and off, moved,
 * destroyed, built from a template and searched for. Behaviours log their hooks to a shared list,
 * and the tests compare it after driving frames through the headless backend or ticking the engine
 * directly. Outside a template, create and enable run as soon as a component lands on an active
 * object, while start and update wait for a frame, so several tests clear the list after setup.
 */
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf {
namespace {

std::vector<std::string> g_events;

// Leaves OnFixedUpdate alone, so it adds nothing to the fixed step count checked further down.
class Recorder : public Behaviour {
public:
    // Read when a hook runs. On an active object create and enable have already been logged as "r"
    // by the time AddComponent returns, so a tag set afterwards only labels later events.
    std::string tag = "r";
    void OnCreate() override { g_events.push_back(tag + ".create"); }
    void OnEnable() override { g_events.push_back(tag + ".enable"); }
    void OnDisable() override { g_events.push_back(tag + ".disable"); }
    void OnStart() override { g_events.push_back(tag + ".start"); }
    void OnUpdate() override { g_events.push_back(tag + ".update"); }
    void OnLateUpdate() override { g_events.push_back(tag + ".late"); }
    void OnDestroy() override { g_events.push_back(tag + ".destroy"); }
};

class LifeCycle : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    Engine engine;
    HeadlessBackend backend{engine};
};

TEST_F(LifeCycle, CreateEnableThenStartBeforeFirstUpdate) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.create", "r.enable"}));
    backend.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.update", "r.late"}));
    backend.Step();
    // Five events so far plus one more update and late make 7; a second start would make 8.
    EXPECT_EQ(g_events.size(), 7u);  // start runs once
}

TEST_F(LifeCycle, DeactivateAndReactivateRunsDisableEnableOnly) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->GetTransform());
    child->AddComponent<Recorder>()->tag = "c";
    backend.Step();
    g_events.clear();
    // Only the parent's own switch changes: the child stays on by itself but is off in the
    // hierarchy, and that is what drives its disable hook.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    backend.Step();  // no update while inactive
    parent->SetActive(true);
    backend.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.disable", "c.enable", "c.update", "c.late"}));
}

// Shapes of step overrides: each pass visits exactly the behaviours whose type overrides its hook,
// however the override is reached (own, inherited, out of reach).
class LateOnly : public Behaviour {
public:
    void OnLateUpdate() override { g_events.push_back("l.late"); }
};
class FixedOnly : public Behaviour {
public:
    void OnFixedUpdate() override { g_events.push_back("f.fixed"); }
};
class HiddenUpdate : public Behaviour {
protected:
    void OnUpdate() override { g_events.push_back("h.update"); }
};
class InheritsHidden : public HiddenUpdate {
    void OnStart() override { g_events.push_back("i.start"); }
};
class InheritsLate : public LateOnly {};
class StepsNothing : public Behaviour {
public:
    void OnStart() override { g_events.push_back("n.start"); }
};

TEST_F(LifeCycle, EachStepPassVisitsOnlyTheBehavioursOverridingItsHook) {
    auto* go = GameObject::Create("a");
    go->AddComponent<LateOnly>();
    go->AddComponent<FixedOnly>();
    go->AddComponent<HiddenUpdate>();
    go->AddComponent<InheritsHidden>();
    go->AddComponent<InheritsLate>();
    go->AddComponent<StepsNothing>();
    go->AddComponent<Recorder>();
    // Fixed: FixedOnly. Frame: HiddenUpdate, InheritsHidden and Recorder. Late: LateOnly,
    // InheritsLate and Recorder. StepsNothing is in none of them, yet its OnStart still runs.
    EXPECT_EQ(engine.StepperCount(Behaviour::kFixedStep), 1u);
    EXPECT_EQ(engine.StepperCount(Behaviour::kFrameStep), 3u);
    EXPECT_EQ(engine.StepperCount(Behaviour::kLateStep), 3u);
    g_events.clear();
    engine.Tick(0.02f);  // exactly one physics step
    // All starts come first, even ahead of the fixed step, and within a pass the order is that of
    // AddComponent. The two h.update entries are HiddenUpdate and InheritsHidden.
    EXPECT_EQ(g_events, (std::vector<std::string>{"i.start", "n.start", "r.start", "f.fixed", "h.update", "h.update",
                                                  "r.update", "l.late", "l.late", "r.late"}));
    go->SetActive(false);
    for (int hook = 0; hook < Behaviour::kStepHooks; ++hook)
        EXPECT_EQ(engine.StepperCount(Behaviour::StepHook(hook)), 0u);
    go->SetActive(true);
    EXPECT_EQ(engine.StepperCount(Behaviour::kFrameStep), 3u);
}

// Adding a component to an inactive object runs no hook, and neither does a frame; the first
// activation then runs create and enable at once, without waiting for a step.
TEST_F(LifeCycle, InactiveObjectIsCreatedOnFirstActivation) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    backend.Step();
    EXPECT_TRUE(g_events.empty());
    go->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.create", "r.enable"}));
}

// A hook inside an activation walk switches other trees: those walks run inside it, and the
// outer walk goes on over the tree as the hooks left it.
TEST_F(LifeCycle, ActivationHooksThatSwitchOtherTreesNestTheirWalks) {
    struct Switcher : Recorder {
        GameObject* off = nullptr;
        GameObject* on = nullptr;
        // Logs its own enable first, so a.enable comes before what the two switches cause. Both
        // pointers start null and must be set before the object is first activated.
        void OnEnable() override {
            Recorder::OnEnable();
            off->SetActive(false);
            on->SetActive(true);
        }
    };
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* a = GameObject::Create("a", parent->GetTransform());
    auto* b = GameObject::Create("b", parent->GetTransform());
    auto* c = GameObject::Create("c", parent->GetTransform());
    auto* d = GameObject::Create("d");
    d->SetActive(false);
    auto* d2 = GameObject::Create("d2", d->GetTransform());
    auto* switcher = a->AddComponent<Switcher>();
    switcher->tag = "a";
    switcher->off = b;
    switcher->on = d;
    b->AddComponent<Recorder>()->tag = "b";
    c->AddComponent<Recorder>()->tag = "c1";
    c->AddComponent<Recorder>()->tag = "c2";
    d->AddComponent<Recorder>()->tag = "d";
    d2->AddComponent<Recorder>()->tag = "d2";
    EXPECT_TRUE(g_events.empty());
    // The enable hook of a turns b off before the outer walk gets to it, so b logs nothing, not
    // even a create. Turning d on runs its whole tree, d and then d2, before the walk moves on to
    // c.
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable", "d.create", "d.enable", "d2.create",
                                                  "d2.enable", "c1.create", "c1.enable", "c2.create", "c2.enable"}));
    g_events.clear();
    // The parent is active by now, so b gets its delayed create here. When the parent goes off, d
    // stays on, being in a tree of its own.
    b->SetActive(true);
    parent->SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.create", "b.enable", "a.disable", "b.disable", "c1.disable",
                                                  "c2.disable"}));
}

TEST_F(LifeCycle, DestructionIsDeferredAndHandlesReadEmptyAfterIt) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef = go;
    Ref<Recorder> compRef = r;
    backend.Step();
    g_events.clear();
    Destroy(go);
    EXPECT_TRUE(goRef);  // still there until the frame ends
    EXPECT_TRUE(go->IsDestroyPending());
    backend.Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.Get(), nullptr);
    // The pending object took no further steps in its last frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.disable", "r.destroy"}));
}

TEST_F(LifeCycle, DestructionTakesTheTreeAsItStandsAtTheEndOfTheFrame) {
    auto* doomed = GameObject::Create("doomed");
    auto* leaving = GameObject::Create("leaving", doomed->GetTransform());
    auto* grandchild = GameObject::Create("grandchild", leaving->GetTransform());
    auto* selfDoomed = GameObject::Create("self doomed", doomed->GetTransform());
    auto* arriving = GameObject::Create("arriving");
    leaving->AddComponent<Recorder>()->tag = "leaving";
    arriving->AddComponent<Recorder>()->tag = "arriving";
    Ref<GameObject> doomedRef = doomed, leavingRef = leaving, grandchildRef = grandchild;
    Ref<GameObject> selfDoomedRef = selfDoomed, arrivingRef = arriving;
    backend.Step();

    // Two different cases: leaving and grandchild are pending only because an ancestor is, while
    // selfDoomed is also marked in its own right.
    Destroy(doomed);
    Destroy(selfDoomed);
    EXPECT_TRUE(leaving->IsDestroyPending());
    EXPECT_TRUE(grandchild->IsDestroyPending());
    // Pending through an ancestor follows the current parent: moving out lifts it, for leaving and
    // for grandchild below it, and moving in takes it on, as arriving does. A mark of its own goes
    // along with selfDoomed.
    leaving->GetTransform()->SetParent(nullptr);
    selfDoomed->GetTransform()->SetParent(nullptr);
    arriving->GetTransform()->SetParent(doomed->GetTransform());
    // Moved out: no longer pending, nor its components; destroyed itself: still pending.
    EXPECT_FALSE(leaving->IsDestroyPending());
    EXPECT_FALSE(grandchild->IsDestroyPending());
    EXPECT_FALSE(leaving->GetComponent<Recorder>()->IsDestroyPending());
    EXPECT_TRUE(selfDoomed->IsDestroyPending());
    EXPECT_TRUE(arriving->IsDestroyPending());
    EXPECT_TRUE(arriving->Components().front()->IsDestroyPending());

    g_events.clear();
    backend.Step();
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(selfDoomedRef);
    EXPECT_FALSE(arrivingRef);
    ASSERT_TRUE(leavingRef);
    ASSERT_TRUE(grandchildRef);
    EXPECT_EQ(GameObject::Find("leaving"), leaving);
    // A normal frame for leaving, but no update for arriving, although it was never passed to
    // Destroy itself. The other objects have no Recorder, so only their handles show what became
    // of them.
    EXPECT_EQ(g_events, (std::vector<std::string>{"leaving.update", "leaving.late", "arriving.disable", "arriving.destroy"}));
    backend.Step();  // the survivor goes on stepping
    EXPECT_EQ(g_events.back(), "leaving.late");
}

TEST_F(LifeCycle, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("a");
    Ref<Recorder> r = go->AddComponent<Recorder>();
    Destroy(r.Get());
    backend.Step();
    EXPECT_FALSE(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("a"), go);
}

TEST_F(LifeCycle, DelayedDestroyWaitsForScaledTime) {
    Ref<GameObject> go = GameObject::Create("a");
    // The delay counts scaled time at 60 frames a second: 15/60 = 0.25 s, nothing while paused,
    // then 29/120 = 0.2417 s at half speed, 0.4917 s in all. Two more frames bring it to 0.5083 s,
    // past the 0.5.
    Destroy(go.Get(), 0.5f);
    backend.RunFrames(15);  // 0.25 s of the 0.5
    engine.Clock().timeScale = 0.f;
    backend.RunFrames(120);  // two real seconds paused: no scaled time passes
    EXPECT_TRUE(go);
    engine.Clock().timeScale = 0.5f;
    backend.RunFrames(29);  // 0.2417 s of scaled time more: not yet
    EXPECT_TRUE(go);
    backend.RunFrames(2);
    EXPECT_FALSE(go);
}

TEST_F(LifeCycle, TemplateFieldsAreSetBeforeCreationHooks) {
    std::string seenAtCreate;
    struct Tagged : Behaviour {
        std::string* seen = nullptr;
        std::string label;
        void OnCreate() override { *seen = label; }
    };
    // The builder sets both fields after AddComponent returns, so OnCreate must be held back until
    // it is done; run any earlier, it would write through the null seen pointer.
    Template<Tagged> tpl = [&] {
        auto* t = GameObject::Create("tpl")->AddComponent<Tagged>();
        t->seen = &seenAtCreate;
        t->label = "from builder";
        return t;
    };
    auto* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition(Vec3(10, 0, 0));
    Tagged* copy = Instantiate(tpl, parent->GetTransform());
    EXPECT_EQ(seenAtCreate, "from builder");
    EXPECT_EQ(copy->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_FLOAT_EQ(copy->GetTransform()->Position().x, 10.f);
}

TEST_F(LifeCycle, FindByTypeSkipsInactiveUnlessAsked) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    a->SetActive(false);
    // Inactive objects are left out by default and passing true includes them, so the last two
    // counts are b alone, then a and b.
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
    GameObject::Create("b")->AddComponent<Recorder>();
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifeCycle, AppEventsReachActiveBehaviours) {
    struct Listener : Behaviour {
        std::vector<std::string> seen;
        void OnAppPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnAppQuit() override { seen.push_back("quit"); }
    };
    auto* l = GameObject::Create("l")->AddComponent<Listener>();
    auto* off = GameObject::Create("off")->AddComponent<Listener>();
    // The object stays active; disabling the behaviour alone is enough to keep the events from it.
    off->SetEnabled(false);
    engine.SendAppPause(true);
    engine.SendAppPause(false);
    engine.SendAppQuit();
    EXPECT_EQ(l->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(off->seen.empty());
}

}  // namespace
}  // namespace pf
