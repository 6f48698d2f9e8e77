/*
 * Checks that the engine learns from a system's type which frame hooks it overrides, and that a
 * tick calls just those systems in each pass. The small systems below log their calls to a shared
 * list; compile-time checks pin the hook masks, then one test ticks an engine by hand and compares
 * the list with the expected order.
 */
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf {
namespace {

std::vector<std::string> g_calls;

struct Everything : EngineSystem {
    std::string name;
    explicit Everything(std::string n) : name(std::move(n)) {}
    void BeginFrame() override { g_calls.push_back(name + ".begin"); }
    void PhysicsStep(float) override { g_calls.push_back(name + ".physics"); }
    void UpdateTweens(float, float) override { g_calls.push_back(name + ".tweens"); }
    void Render() override { g_calls.push_back(name + ".render"); }
};
struct PhysicsAndRender : EngineSystem {
    void PhysicsStep(float) override { g_calls.push_back("pr.physics"); }
    void Render() override { g_calls.push_back("pr.render"); }
};
struct InheritsRender : PhysicsAndRender {};
class Hidden : public EngineSystem {
    void BeginFrame() override { g_calls.push_back("hidden.begin"); }  // out of reach
};
struct Nothing : EngineSystem {};

// One bit per hook: four hooks give (1 << 4) - 1 = 15. The mask is a uint8_t, so it has room for
// eight at most.
constexpr uint8_t kAll = (1u << EngineSystem::kHooks) - 1;
constexpr uint8_t Bit(EngineSystem::Hook h) { return uint8_t(1u << h); }
static_assert(EngineSystem::HooksOf<Everything>() == kAll);
static_assert(EngineSystem::HooksOf<PhysicsAndRender>() ==
              (Bit(EngineSystem::kPhysicsStep) | Bit(EngineSystem::kRender)));
static_assert(EngineSystem::HooksOf<InheritsRender>() == EngineSystem::HooksOf<PhysicsAndRender>());
// A private override counts too, so finding it can't depend on access to the member.
static_assert(EngineSystem::HooksOf<Hidden>() == Bit(EngineSystem::kBeginFrame));
static_assert(EngineSystem::HooksOf<Nothing>() == 0);

// Each pass calls the systems that take part in it, in the order they were added, whether they
// were added through their own type or through the base.
TEST(EngineSystems, EachPassCallsItsSystemsInAddOrder) {
    Engine engine;
    HeadlessBackend backend{engine};
    g_calls.clear();
    Everything first("a"), last("b");
    PhysicsAndRender pr;
    InheritsRender inherited;
    Hidden hidden;
    Nothing nothing;
    engine.AddSystem(&first);
    engine.AddSystem(&pr);
    engine.AddSystem(&nothing);
    // The static type here is the base, which says nothing about overrides, yet b must still show
    // up in all four passes.
    engine.AddSystem(static_cast<EngineSystem*>(&last));
    engine.AddSystem(&hidden);
    engine.AddSystem(&first);  // twice is once
    engine.Clock().fixedDeltaTime = 0.02f;
    engine.Tick(0.02f);  // one physics step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.begin", "b.begin", "hidden.begin", "a.physics", "pr.physics",
                                                 "b.physics", "a.tweens", "b.tweens", "a.render", "pr.render",
                                                 "b.render"}));
    g_calls.clear();
    // With pr and first gone, the pr.render expected below can only come from inherited, which is
    // added last and so renders after b.
    engine.RemoveSystem(&pr);
    engine.RemoveSystem(&first);
    engine.AddSystem(&inherited);
    engine.Tick(0.f);  // no physics step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.begin", "hidden.begin", "b.tweens", "b.render", "pr.render"}));
}

}  // namespace
}  // namespace pf
