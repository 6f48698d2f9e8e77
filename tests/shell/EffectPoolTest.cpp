// Pooled effects: reuse per type, the spawn rules, the double-push rule, scheduled destruction
// that waits out a pause, and the shipped templates.
#include "ShellSceneFixture.h"

#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "shell/EffectPool.h"
#include "shell/EffectTemplates.h"
#include "shell/ShellRig.h"
#include "base/Timer.h"

#include <cmath>

namespace {

using shelltest::ShellScene;

// The defaults describe an effect that returns itself to the pool after one second and is hidden
// there. Tests name just the fields they change, and designated initializers must keep the
// declaration order, so a new field has to go where the existing lists still compile.
struct Flags {
    bool isNotAutoPushToPool = false;
    bool isDestroyOnPush = false;
    bool isDisableOnPushPool = true;
    float lifeTime = 1.f;
    float localScale = 1.f;
};

pf::Template<pf::GameObject> TestTemplate(EffectType type, Flags flags) {
    // Type and flags are captured by value because the list stores this function and the pool
    // calls it later, after the arguments of TestTemplate are gone. Each call builds a new object.
    return [type, flags]() -> pf::GameObject* {
        pf::GameObject* go = pf::GameObject::Create("test effect");
        auto* effect = go->AddComponent<Effect>();
        effect->effectType = type;
        effect->isNotAutoPushToPool = flags.isNotAutoPushToPool;
        effect->isDestroyOnPush = flags.isDestroyOnPush;
        effect->isDisableOnPushPool = flags.isDisableOnPushPool;
        effect->lifeTime = flags.lifeTime;
        effect->localScale = flags.localScale;
        auto* ps = go->AddComponent<pf::ParticleSystem>();
        ps->looping = false;
        // With no continuous emission and a burst of five, the count after a fresh start is
        // exactly 5, which the replay test relies on.
        ps->emissionRate = 0.f;
        ps->burstCount = 5;
        ps->lifetime = {5.f, 5.f};  // outlives the effect: a replay shows as a fresh burst
        return go;
    };
}

class EffectPoolTest : public ShellScene {
protected:
    static constexpr EffectType kType = EffectType::OrbBlueCollected;

    // The holder is given a pointer to this list, so it must stay alive and at the same address
    // while a pool uses it. Being a fixture member, it outlasts the body of the test.
    EffectListSO list = MakeEffectListSO();

    EffectPool* MakePool(Flags flags) {
        // Entries are found by enum value, so the template goes into the slot whose index is
        // kType. The other slots keep what MakeEffectListSO put there.
        list.effectDatas[size_t(kType)].Object = TestTemplate(kType, flags);
        holder->effectListSO = &list;
        EffectPool* pool = BuildEffectPool(shelltest::Shipped());
        // The pool sets itself up in its first frame, so a Pop before this frame would meet a pool
        // without its stacks.
        backend.RunFrames(1);
        return pool;
    }
    Effect* Pop(EffectPool* pool, pf::Vec3 at = pf::Vec3(0.f)) { return pool->Pop(kType, at, pf::Quat(1, 0, 0, 0)); }
    static bool Active(const Effect* e) { return e->Owner()->ActiveSelf(); }
};

// Setup makes one stack per enum value, None included, but no effects: instances appear when Pop
// finds nothing to reuse.
TEST_F(EffectPoolTest, FirstFrameBuildsAnEmptyStackPerEntry) {
    EffectPool* pool = MakePool({});
    EXPECT_TRUE(pool->isInit);
    EXPECT_EQ(pool->itemPool.size(), size_t(EnumCount<EffectType>()));
    for (const auto& [type, stack] : pool->itemPool) EXPECT_TRUE(stack.empty()) << ToString(type);
}

TEST_F(EffectPoolTest, PopPlacesScalesAndRecordsTheEffect) {
    EffectPool* pool = MakePool({.localScale = 2.5f});
    const pf::Quat turn = pf::EulerToQuat({0, 90, 0});
    Effect* e = pool->Pop(kType, {1, 2, 3}, turn);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->transform->Position(), pf::Vec3(1, 2, 3));
    // A quaternion and its negative describe the same rotation, so the test compares the absolute
    // dot product with 1 instead of comparing components.
    EXPECT_NEAR(std::abs(glm::dot(e->transform->Rotation(), turn)), 1.f, 1e-5f);
    EXPECT_EQ(e->transform->LocalScale(), pf::Vec3(2.5f));
    ASSERT_EQ(pool->activeItem.size(), 1u);
    EXPECT_EQ(pool->activeItem[0].Get(), e);
    // No frame has run since Pop, so the burst has to be emitted during Pop itself.
    EXPECT_GT(e->particleSystem->ParticleCount(), 0);
}

TEST_F(EffectPoolTest, TwoPopsWithinTheLifeTimeMakeTwoThatLaterPopsReuse) {
    EffectPool* pool = MakePool({.lifeTime = 1.f});
    Effect* a = Pop(pool);
    Effect* b = Pop(pool);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->activeItem.size(), 2u);

    Run(1.1f);  // both count down and return
    EXPECT_FALSE(Active(a));
    EXPECT_FALSE(Active(b));
    EXPECT_TRUE(pool->activeItem.empty());
    EXPECT_EQ(pool->IdleCount(kType), 2);

    // Most recently returned first: b followed a onto the stack.
    Effect* c = Pop(pool);
    Effect* d = Pop(pool);
    EXPECT_EQ(c, b);
    EXPECT_EQ(d, a);
    EXPECT_TRUE(Active(c) && Active(d));
    EXPECT_EQ(pool->IdleCount(kType), 0);
}

// An effect can come back twice: from its own countdown and from its owner, or twice from the
// owner. If both pushes were stored, two later pops would hand the same object to two users. The
// cases cross the two push orders with hiding on and off, because an effect that stays active
// cannot be recognised as returned by its active flag.
TEST_F(EffectPoolTest, AnEffectPushedTwiceSitsOnceOnItsStack) {
    struct Case {
        const char* name;
        bool disableOnPush;
        bool countdownFirst;  // its own countdown returns it before the owner does
    };
    const Case cases[] = {
        {"hidden, countdown then owner", true, true},
        {"kept active, countdown then owner", false, true},
        {"hidden, owner twice", true, false},
        {"kept active, owner twice", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectPool* pool = MakePool({.isDisableOnPushPool = c.disableOnPush, .lifeTime = 0.5f});
        Effect* e = Pop(pool);
        if (c.countdownFirst) {
            // The life is 0.5 s, so after 0.6 s the countdown has already returned the effect and
            // the push below is the second one.
            Run(0.6f);
            EXPECT_EQ(pool->IdleCount(kType), 1);
        } else {
            pool->Push(kType, e);
        }
        pool->Push(kType, e);
        // Where the owner pushed twice, the countdown from the spawn would still end within this
        // time. It must not add a further entry.
        Run(0.6f);
        EXPECT_EQ(pool->itemPool[kType].size(), 1u);
        EXPECT_TRUE(pool->activeItem.empty());
        EXPECT_EQ(Active(e), !c.disableOnPush);
        // The first pop takes the single entry and the second has to build a new effect. A
        // duplicate entry would return e again.
        EXPECT_EQ(Pop(pool), e);
        EXPECT_NE(Pop(pool), e);
        // Removes this case's pool and lets a frame pass, so that the next case starts with its
        // own pool, empty stacks and an empty active list.
        pf::Destroy(pool->Owner());
        backend.RunFrames(1);
    }
}

// Times from the first spawn: pushed and spawned again at 0.6 s, checked at 1.2 s, checked again
// at 1.7 s. The first countdown would end at 1.0 s and the second ends at 1.6 s. The effect stays
// active when pushed, so hiding the object cannot be what stops the old countdown.
TEST_F(EffectPoolTest, AReusedEffectIsNotReturnedByTheCountdownOfItsEarlierSpawn) {
    EffectPool* pool = MakePool({.isDisableOnPushPool = false, .lifeTime = 1.f});
    Effect* e = Pop(pool);
    Run(0.6f);
    pool->Push(kType, e);
    ASSERT_EQ(Pop(pool), e);  // spawned again 0.6 s into its first life
    Run(0.6f);                // past the first countdown's end
    EXPECT_EQ(pool->IdleCount(kType), 0);
    EXPECT_EQ(pool->activeItem.size(), 1u);
    Run(0.5f);                // past its own
    EXPECT_EQ(pool->IdleCount(kType), 1);
}

TEST_F(EffectPoolTest, AnEffectKeptActiveReplaysItsParticlesOnEachSpawn) {
    EffectPool* pool = MakePool({.isDisableOnPushPool = false, .lifeTime = 0.5f});
    Effect* e = Pop(pool, {0, 0, 0});
    Run(0.6f);
    EXPECT_TRUE(Active(e));
    // The particles live 5 s, so the first burst of 5 is still there at 0.6 s and this makes 8. A
    // respawn that did not clear them would show 13 instead of 5.
    e->particleSystem->Emit(3);  // stray particles from the last life are cleared
    ASSERT_EQ(Pop(pool, {5, 0, 0}), e);
    EXPECT_EQ(e->particleSystem->ParticleCount(), 5);
    EXPECT_EQ(e->transform->Position(), pf::Vec3(5, 0, 0));
}

TEST_F(EffectPoolTest, AnEffectTheOwnerKeepsStaysOutPastItsLifeTime) {
    EffectPool* pool = MakePool({.isNotAutoPushToPool = true, .lifeTime = 0.2f});
    Effect* e = Pop(pool);
    // Five times the life time passes, yet the effect stays in the active list until the explicit
    // push below.
    Run(1.f);
    EXPECT_TRUE(Active(e));
    EXPECT_EQ(pool->activeItem.size(), 1u);
    pool->Push(kType, e);
    EXPECT_FALSE(Active(e));
    EXPECT_EQ(pool->IdleCount(kType), 1);
}

TEST_F(EffectPoolTest, ScheduledDestructionWaitsOutAPauseAndNeverPools) {
    EffectPool* pool = MakePool({.isDestroyOnPush = true, .lifeTime = 1.f});
    // A Ref turns false once its object is destroyed, which lets the test watch the destruction. A
    // raw pointer could not be checked afterwards.
    const pf::Ref<Effect> e = Pop(pool);
    ASSERT_TRUE(e);
    EXPECT_EQ(Timer::behaviour.Get(), game);  // hosted on the game manager
    Pause();
    Run(3.f);
    EXPECT_TRUE(e) << "destroyed while the game was paused";
    Resume();
    // The 3 s spent paused count for nothing: 0.9 s after resuming the effect still exists, and at
    // 1.1 s of unpaused time the one-second life is over.
    Run(0.9f);
    EXPECT_TRUE(e);
    Run(0.2f);
    EXPECT_FALSE(e);
    EXPECT_EQ(pool->IdleCount(kType), 0);
    Effect* next = Pop(pool);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(pool->activeItem.size(), 1u);  // the destroyed one left the active list
}

TEST_F(EffectPoolTest, SetupEffectFollowsTheCharacterAndItsSize) {
    EffectPool* pool = MakePool({});
    // Replacing the template after the pool is built still works, since the stacks start empty and
    // Pop reads the list when it needs a new instance.
    list.effectDatas[size_t(kType)].Object = [base = TestTemplate(kType, {.localScale = 2.f})] {
        pf::GameObject* go = base();
        Effect* fx = go->GetComponent<Effect>();
        fx->offsetPos = {0, 0, 1};
        fx->offsetRot = {90, 0, 0};
        return go;
    };
    pf::Transform* ball = pf::GameObject::Create("ball")->GetTransform();
    ball->SetPosition({10, 0, 0});
    ball->SetEuler({0, 90, 0});  // the ball's forward is world +x
    // The pivot is the size target: its scale of 3 multiplies the effect's spawn scale of 2,
    // giving the 6 expected below.
    pf::Transform* pivot = pf::GameObject::Create("pivot", ball)->GetTransform();
    pivot->SetLocalScale(pf::Vec3(3.f));

    Effect* e = pool->Pop(kType, ball->Position(), pf::Quat(1, 0, 0, 0));
    ASSERT_NE(e, nullptr);
    e->SetupEffect(ball, pivot);
    const pf::Vec3 p = e->transform->Position();
    EXPECT_NEAR(p.x, 12.f, 1e-4f);  // one unit along the ball's forward, times the effect's scale 2
    EXPECT_NEAR(p.y, 0.f, 1e-4f);
    EXPECT_NEAR(p.z, 0.f, 1e-4f);
    // The ball is turned by 90 degrees about y, but the expected rotation is offsetRot alone. The
    // ball's heading moves the offset position and leaves the effect's own rotation untouched.
    EXPECT_NEAR(std::abs(glm::dot(e->transform->Rotation(), pf::EulerToQuat({90, 0, 0}))), 1.f, 1e-5f);
    EXPECT_EQ(e->transform->LocalScale(), pf::Vec3(6.f));

    // Without a target the size stays the spawn scale.
    Effect* other = pool->Pop(kType, ball->Position(), pf::Quat(1, 0, 0, 0));
    other->SetupEffect(ball);
    EXPECT_EQ(other->transform->LocalScale(), pf::Vec3(2.f));
}

TEST_F(EffectPoolTest, AnEntryOutOfOrderIsAConfigurationError) {
    list = MakeEffectListSO();
    // After the swap, slot 3 holds the entry of type 4. Pop compares the entry's type with the
    // requested one and refuses with null and a log line, so a wrong effect is not shown and
    // nothing enters the active list.
    std::swap(list.effectDatas[3], list.effectDatas[4]);
    holder->effectListSO = &list;
    EffectPool* pool = BuildEffectPool(shelltest::Shipped());
    backend.RunFrames(1);
    pf::LogCapture log;
    EXPECT_EQ(pool->Pop(EffectType::OrbBlueCollected, {}, {1, 0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains("effectDatas[3] is OrbRedCollected (4), expected OrbBlueCollected (3)"));
    EXPECT_TRUE(pool->activeItem.empty());
}

// --- the shipped templates ----------------------------------------------------------------------

class ShippedEffects : public ShellScene {
protected:
    EffectPool* pool = nullptr;
    void SetUp() override {
        pool = BuildEffectPool(shelltest::Shipped());
        backend.RunFrames(1);
    }
    // Mean start colour of every particle of the effect's systems.
    static pf::Vec3 MeanColour(const Effect& e) {
        std::vector<pf::ParticleSystem*> systems;
        e.Owner()->GetComponentsInChildren(systems, true);
        pf::Vec3 sum(0.f);
        int n = 0;
        for (const pf::ParticleSystem* ps : systems)
            for (const pf::Particle& p : ps->Particles()) {
                sum += pf::Vec3(p.startColor);
                ++n;
            }
        // Without particles the sum is returned as it is, which avoids a division by zero. The
        // zero vector then fails the colour checks below, since they demand a positive margin.
        return n ? sum / float(n) : sum;
    }
};

// Index and enum value must agree for Pop to accept an entry, so a new effect type needs its entry
// at the matching position.
TEST_F(ShippedEffects, EveryTypeHasItsOwnEntryInOrder) {
    const EffectListSO& shipped = shelltest::Shipped().effectListSO;
    ASSERT_EQ(shipped.effectDatas.size(), size_t(EnumCount<EffectType>()));
    for (size_t i = 0; i < shipped.effectDatas.size(); ++i) EXPECT_EQ(int(shipped.effectDatas[i].type), int(i));
}

TEST_F(ShippedEffects, EveryTypePopsAndShowsParticlesExceptNone) {
    for (const EnumEntry<EffectType>& entry : EnumEntries<EffectType>()) {
        SCOPED_TRACE(std::string(entry.name));
        Effect* e = pool->Pop(entry.value, {0, 1, 0}, {1, 0, 0, 0});
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->effectType, entry.value);
        backend.RunFrames(2);
        // None still yields a valid effect object, but one without a particle system, so the
        // particle and fade checks do not apply.
        if (entry.value == EffectType::None) {
            EXPECT_EQ(e->particleSystem, nullptr);
            continue;
        }
        ASSERT_NE(e->particleSystem, nullptr);
        EXPECT_GT(e->particleSystem->ParticleCount(), 0);
        // Everything it shows has faded before it returns to the pool.
        float longest = 0.f;
        std::vector<pf::ParticleSystem*> systems;
        e->Owner()->GetComponentsInChildren(systems, true);
        // The last particle can be born at the end of the duration and live for the upper lifetime
        // bound. A duration of 0.5 s with lives up to 1 s would need a lifeTime of at least 1.5 s.
        // A looping system has no such end, so just its particle life is counted.
        for (const pf::ParticleSystem* ps : systems)
            longest = std::max(longest, (ps->looping ? 0.f : ps->duration) + ps->lifetime.y);
        if (!e->isNotAutoPushToPool) {
            EXPECT_LE(longest, e->lifeTime);
        }
    }
}

TEST_F(ShippedEffects, BurstsTakeTheColourOfWhatBrokeOrWasCollected) {
    // RG and RB stand for mixed colours, where both named channels must exceed the third.
    enum Channel { R, G, B, RG, RB };
    struct Case {
        EffectType type;
        Channel dominant;
    };
    const Case cases[] = {
        {EffectType::OrbBlueCollected, B}, {EffectType::OrbRedCollected, R}, {EffectType::OrbYellowCollected, RG},
        {EffectType::EnemyBallCollected, G}, {EffectType::GlassGreen, G}, {EffectType::GlassRed, R},
        {EffectType::GlassPurple, RB}, {EffectType::DeathExplode, R},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        const Effect* e = pool->Pop(c.type, {0, 1, 0}, {1, 0, 0, 0});
        const pf::Vec3 m = MeanColour(*e);
        switch (c.dominant) {
        case R: EXPECT_GT(m.r, std::max(m.g, m.b) + 0.1f); break;
        case G: EXPECT_GT(m.g, std::max(m.r, m.b) + 0.1f); break;
        case B: EXPECT_GT(m.b, std::max(m.r, m.g) + 0.1f); break;
        // The weaker of the two channels has to win. A mean of (0.8, 0.7, 0.2) passes, as 0.7 is
        // above 0.5, while a plain red (0.9, 0.1, 0.1) fails, as 0.1 is below 0.4.
        case RG: EXPECT_GT(std::min(m.r, m.g), m.b + 0.3f); break;
        case RB: EXPECT_GT(std::min(m.r, m.b), m.g + 0.2f); break;
        }
    }
}

}  // namespace
