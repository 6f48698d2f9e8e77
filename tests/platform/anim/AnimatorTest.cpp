/*
 * Drives animators through a headless engine with a fixed frame time and compares state, state
 * time and pose with values worked out by frame count. Small shared clips each write a known part
 * of the transform, so a reading tells which state wrote it. Most tests step whole frames through
 * the backend; a few call the animator's own step to cross several events or transitions at once.
 * Tests that loop over cases destroy their object and step once more before building the next.
 */
#include "platform/anim/Animator.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pf {
namespace {

// Thirty of these frames make half a second, the base of the frame counts below.
constexpr float kFrame = HeadlessBackend::kFrameTime;
// Far smaller than one frame, so a state time that is off by a single frame fails.
constexpr float kTolerance = 1e-3f;

// Stands in for a UI image or a canvas group: something with a colour and an alpha.
class Tint : public Behaviour {
public:
    // Both values start at 1, so a reading of 0.5 or 0 shows that a setter track ran.
    Vec4 colour{1.f};
    float alpha = 1.f;
};

// States take a shared pointer to a const clip, so a clip has to be complete, events and tracks
// included, before it is handed over.
AnimationClipPtr Share(AnimationClipDef clip) { return std::make_shared<const AnimationClipDef>(std::move(clip)); }

// x goes 0 → 1 over a second, looping.
AnimationClipPtr IdleClip() {
    AnimationClipDef c;
    c.name = "Idle";
    c.loop = true;
    c.AddPosition({{0.f, Vec3(0)}, {1.f, Vec3(1, 0, 0)}});
    return Share(std::move(c));
}

// y rises to 2 in half a second and stays.
AnimationClipPtr RunClip() {
    AnimationClipDef c;
    c.name = "Run";
    c.AddPosition({{0.f, Vec3(0)}, {0.5f, Vec3(0, 2, 0)}});
    return Share(std::move(c));
}

// A smooth quarter turn about z over a second.
AnimationClipPtr DieClip() {
    AnimationClipDef c;
    c.name = "Die";
    c.AddRotation({{0.f, Vec3(0), KeyInterp::Smooth}, {1.f, Vec3(0, 0, 90)}});
    return Share(std::move(c));
}

// Only the scale is animated, so any position read later must come from another state's clip.
AnimationClipPtr ClipOfLength(const char* name, float length, bool loop) {
    AnimationClipDef c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    c.AddScale({{0.f, Vec3(0)}, {length, Vec3(1)}});
    return Share(std::move(c));
}

// Holds one engine and backend per test. The engine is declared first because the backend is built
// on it and has to go before it.
class AnimatorFrames : public ::testing::Test {
protected:
    // Each call replaces the remembered object, and T() follows the latest one. A test with two
    // animators has to keep their pointers itself.
    Animator* MakeAnimator(const char* name = "model") {
        object = GameObject::Create(name);
        return object->AddComponent<Animator>();
    }
    Transform* T() { return object->GetTransform(); }

    Engine engine;
    HeadlessBackend backend{engine};
    GameObject* object = nullptr;
};

// Stands in for a mesh renderer: a component whose only output is pixels.
class Paint : public Component {
public:
    // This answer is what lets an unwatched run leave the part alone; Tint does not give it and so
    // keeps its part moving.
    bool DrawsOnly() const override { return true; }
};

// The callback is empty because being registered is what counts: a watched transform has to keep
// moving even if the watcher does nothing.
struct Listener final : TransformWatcher {
    void OnTransformChanged(Transform&) override {}
};

// Unwatched headless runs leave unmoved the parts whose trees only draw; a part that holds
// anything else, or that something watches, moves as ever; the state's time and events go on.
TEST_F(AnimatorFrames, UnwatchedRunsLeavePartsThatOnlyDrawUnmoved) {
    struct Case {
        const char* name;
        std::function<void(GameObject& limb)> dress;  // what the limb's tree holds
        // Whether the limb has turned by the end of the unwatched frames.
        bool moves;
    };
    Listener listener;
    const Case cases[] = {
        {"meshes only", [](GameObject& limb) { GameObject::Create("Hand", limb.GetTransform())->AddComponent<Paint>(); }, false},
        {"a behaviour below", [](GameObject& limb) { GameObject::Create("Hand", limb.GetTransform())->AddComponent<Tint>(); }, true},
        {"a watched child", [&](GameObject& limb) { GameObject::Create("Hand", limb.GetTransform())->GetTransform()->AddWatcher(&listener); }, true},
        {"a behaviour added later", [](GameObject&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animator* anim = MakeAnimator();
        GameObject* limb = GameObject::Create("Limb", T());
        // The limb itself only draws, so what the row hangs below it, or adds later, decides the
        // outcome.
        limb->AddComponent<Paint>();
        c.dress(*limb);
        int events = 0;
        AnimationClipDef clip;
        clip.name = "Swing";
        clip.loop = true;
        clip.AddRotation({{0.f, Vec3(0)}, {1.f, Vec3(0, 0, 90)}}, "Limb");
        clip.AddEvent(0.5f, [&](GameObject*) { ++events; });
        anim->AddState("Swing", Share(std::move(clip)));
        App::SetSkipUnseenWork(true);
        backend.RunFrames(10);
        // After ten frames this limb is still unmoved. The behaviour is then added to a running
        // animator, so the choice to skip must not be fixed when the state is entered.
        if (std::string(c.name) == "a behaviour added later") {
            EXPECT_NEAR(limb->GetTransform()->LocalEuler().z, 0.f, kTolerance);
            limb->AddComponent<Tint>();
        }
        backend.RunFrames(30);
        // The setting belongs to the application, not to this engine, so it is switched off before
        // the checks and before the watched step below.
        App::SetSkipUnseenWork(false);
        EXPECT_EQ(events, 1);
        EXPECT_NEAR(anim->StateTime(), 40.f * kFrame, kTolerance);
        // Forty frames are 0.667 s, so a limb that moves stands at 60 degrees. The row that gained
        // its behaviour late reaches the same angle, because the pose comes from the state's time
        // and not from adding up steps. The event at 0.5 s has been passed once.
        EXPECT_NEAR(limb->GetTransform()->LocalEuler().z, c.moves ? 90.f * 40.f * kFrame : 0.f, 0.05f);
        backend.Step();  // watched again: it moves
        EXPECT_NEAR(limb->GetTransform()->LocalEuler().z, 90.f * 41.f * kFrame, 0.05f);
        limb->GetTransform()->RemoveWatcher(&listener);
        Destroy(object);
        backend.Step();
    }
}

TEST_F(AnimatorFrames, TriggersMoveToTheirStateAndPlayItsClip) {
    Animator* anim = MakeAnimator();
    anim->AddState("Idle", IdleClip());
    anim->AddState("Run", RunClip());
    anim->AddState("Die", DieClip());
    anim->AddTriggerTransition(Animator::kAnyState, "Run", "Run");
    anim->AddTriggerTransition(Animator::kAnyState, "Die", "Die");
    anim->AddTriggerTransition("Run", "Idle", "Idle");
    // No frame has run yet: the first state added is entered at once as the default.
    EXPECT_EQ(anim->CurrentState(), "Idle");

    struct Row {
        const char* trigger;  // set before the frames run ("" = none)
        int frames;
        const char* state;
        Vec3 position;
        float angleZ;
    };
    // Rows build on each other. Fifteen frames after the Run trigger y is 1, half of the rise, so
    // the frame that takes a transition also plays its full step in the new state. Die stands at
    // 0.5 s for 45 degrees, then at 0.75 s, where the smooth curve gives 0.84375 of 90.
    const Row rows[] = {
        {"", 30, "Idle", {0.5f, 0, 0}, 0.f},
        {"", 45, "Idle", {0.25f, 0, 0}, 0.f},     // looped: 75 frames = 1.25 s
        {"Run", 15, "Run", {0, 1.f, 0}, 0.f},     // the Run clip writes x too (0)
        {"", 30, "Run", {0, 2.f, 0}, 0.f},        // held at its end
        {"Idle", 30, "Idle", {0.5f, 0, 0}, 0.f},
        {"Die", 30, "Die", {0.5f, 0, 0}, 45.f},   // Die touches only the rotation
        {"", 15, "Die", {0.5f, 0, 0}, 90.f * 0.84375f},
        {"Idle", 10, "Die", {0.5f, 0, 0}, 90.f * 0.84375f + 0.f},  // no Die → Idle transition
    };
    float lastAngle = 0.f;
    for (const Row& r : rows) {
        if (*r.trigger) anim->SetTrigger(r.trigger);
        backend.RunFrames(r.frames);
        EXPECT_EQ(anim->CurrentState(), r.state) << "after " << r.trigger;
        const Vec3 p = T()->LocalPosition();
        EXPECT_NEAR(p.x, r.position.x, kTolerance) << r.state;
        EXPECT_NEAR(p.y, r.position.y, kTolerance) << r.state;
        // Only the last row matches. Its angle column is not compared, since the turn is still
        // under way at 55 frames and is merely required to have grown.
        if (std::string(r.state) == "Die" && r.frames == 10) {
            EXPECT_GT(T()->LocalEuler().z, lastAngle);  // still turning; the pending trigger waits
        } else {
            EXPECT_NEAR(T()->LocalEuler().z, r.angleZ, 0.05f) << r.state;
        }
        lastAngle = T()->LocalEuler().z;
    }
    // A trigger that no transition could use is kept, not dropped.
    EXPECT_TRUE(anim->IsTriggerSet("Idle"));
}

TEST_F(AnimatorFrames, ExitTimeTransitionsHandTheRestOfTheStepOn) {
    struct Case {
        float exitTime;   // normalised
        int framesBefore; // still in "in" after these
        int framesAfter;  // in "Idle" after these (counted from the start)
    };
    // The clip lasts 0.5 s, so the exits fall at frames 30, 15 and 60. Each is checked one frame
    // before and one after, away from the boundary, where rounding of the summed steps could go
    // either way.
    for (const Case c : {Case{1.f, 29, 31}, Case{0.5f, 14, 16}, Case{2.f, 59, 61}}) {
        Animator* anim = MakeAnimator();
        // An exit time of 2 means the end of the second pass, so that clip has to loop.
        anim->AddState("in", ClipOfLength("in", 0.5f, c.exitTime > 1.f));
        anim->AddState("Idle", IdleClip());
        anim->AddExitTransition("in", "Idle", c.exitTime);
        backend.RunFrames(c.framesBefore);
        EXPECT_EQ(anim->CurrentState(), "in") << c.exitTime;
        backend.RunFrames(c.framesAfter - c.framesBefore);
        EXPECT_EQ(anim->CurrentState(), "Idle") << c.exitTime;
        // The time left over after the exit goes to the next state: at frame 31 Idle has played
        // 31/60 − 0.5, about one frame. Its x equals its time, so the pose must agree.
        const float exitAt = c.exitTime * 0.5f;
        EXPECT_NEAR(anim->StateTime(), float(c.framesAfter) * kFrame - exitAt, kTolerance);
        EXPECT_NEAR(T()->LocalPosition().x, float(c.framesAfter) * kFrame - exitAt, kTolerance);
        Destroy(object);
        backend.Step();
    }
}

TEST_F(AnimatorFrames, ExitTimeChainsRunWithinOneLongStep) {
    Animator* anim = MakeAnimator();
    anim->AddState("a", ClipOfLength("a", 0.01f, false));
    anim->AddState("b", ClipOfLength("b", 0.01f, false));
    anim->AddState("c", IdleClip());
    anim->AddExitTransition("a", "b");
    anim->AddExitTransition("b", "c");
    // One step of 0.05 s uses 0.01 in each of the first two states and leaves 0.03 for the third.
    // Taking one transition per step would stop at "b".
    anim->Step(0.05f);
    EXPECT_EQ(anim->CurrentState(), "c");
    EXPECT_NEAR(anim->StateTime(), 0.03f, 1e-5f);
}

TEST_F(AnimatorFrames, SpeedScalesPlaybackAndZeroFreezes) {
    struct Case {
        float animatorSpeed;
        float stateSpeed;
        float expectedTime;  // after 30 frames
    };
    // Animator speed and state speed multiply: 2 × 0.5 over half a second gives 0.5. A negative
    // speed does not play backwards; the time stays at 0, as with speed 0.
    for (const Case c : {Case{1.f, 1.f, 0.5f}, Case{0.f, 1.f, 0.f}, Case{2.f, 1.f, 1.f}, Case{1.f, 0.5f, 0.25f},
                         Case{2.f, 0.5f, 0.5f}, Case{-1.f, 1.f, 0.f}}) {
        Animator* anim = MakeAnimator();
        anim->AddState("Spin", IdleClip(), c.stateSpeed);
        anim->speed = c.animatorSpeed;
        backend.RunFrames(30);
        EXPECT_NEAR(anim->StateTime(), c.expectedTime, kTolerance) << c.animatorSpeed << " × " << c.stateSpeed;
        // State time keeps counting over loops while the pose wraps, hence the fmod on the
        // position only.
        EXPECT_NEAR(T()->LocalPosition().x, std::fmod(c.expectedTime, 1.f), kTolerance);
        Destroy(object);
        backend.Step();
    }
}

TEST_F(AnimatorFrames, UnscaledModeAnimatesWhileTheGameIsPaused) {
    Animator* scaled = MakeAnimator("scaled");
    scaled->AddState("Idle", IdleClip());
    Animator* unscaled = MakeAnimator("pause screen");
    unscaled->AddState("Idle", IdleClip());
    unscaled->updateMode = Animator::UpdateMode::Unscaled;
    // The scale acts on the engine's clock, so both animators see the same pause and differ only
    // in their update mode.
    engine.Clock().timeScale = 0.f;
    backend.RunFrames(30);
    EXPECT_EQ(scaled->StateTime(), 0.f);
    EXPECT_NEAR(unscaled->StateTime(), 0.5f, kTolerance);
    EXPECT_NEAR(unscaled->GetTransform()->LocalPosition().x, 0.5f, kTolerance);
    engine.Clock().timeScale = 0.5f;
    backend.RunFrames(30);
    // Thirty frames at half scale add 0.25 s to the scaled animator and a full 0.5 s to the other,
    // which had already reached 0.5.
    EXPECT_NEAR(scaled->StateTime(), 0.25f, kTolerance);
    EXPECT_NEAR(unscaled->StateTime(), 1.f, kTolerance);
}

TEST_F(AnimatorFrames, AResetTriggerNoLongerFires) {
    for (const bool reset : {false, true}) {
        Animator* anim = MakeAnimator();
        anim->AddState("A", IdleClip());
        anim->AddState("B", IdleClip());
        anim->AddState("C", RunClip());
        anim->AddTriggerTransition("B", "out", "C");
        anim->SetTrigger("out");  // nothing leaves A on "out": it stays pending
        backend.RunFrames(5);
        EXPECT_EQ(anim->CurrentState(), "A");
        EXPECT_TRUE(anim->IsTriggerSet("out"));
        if (reset) anim->ResetTrigger("out");
        // Jumping to a state leaves pending triggers alone, so "out" set back in A can still fire
        // on the next step from B.
        anim->Play("B");
        backend.Step();
        EXPECT_EQ(anim->CurrentState(), reset ? "B" : "C");
        EXPECT_FALSE(anim->IsTriggerSet("out"));  // used up, or reset
        Destroy(object);
        backend.Step();
    }
}

TEST_F(AnimatorFrames, AnyStateTransitionsRestartTheirStateUnlessToldNot) {
    for (const bool toSelf : {true, false}) {
        Animator* anim = MakeAnimator();
        anim->AddState("Idle", IdleClip());
        AnimatorTransition t;
        t.from = Animator::kAnyState;
        t.to = "Idle";
        t.trigger = "Idle";
        t.canTransitionToSelf = toSelf;
        anim->AddTransition(t);
        backend.RunFrames(30);
        anim->SetTrigger("Idle");
        backend.Step();
        // A restart leaves just the current frame on the clock; without one, the time runs on to
        // 31 frames.
        EXPECT_NEAR(anim->StateTime(), toSelf ? kFrame : 31 * kFrame, kTolerance);
        // When the transition may not lead back to its own state it is not taken, so the trigger
        // stays unspent.
        EXPECT_EQ(anim->IsTriggerSet("Idle"), !toSelf);
        Destroy(object);
        backend.Step();
    }
}

TEST_F(AnimatorFrames, EventsFireOncePerLoop) {
    struct Case {
        bool loop;
        float speed;
        int frames;
        int atStart, atQuarter, atEnd;  // events at 0, 0.25 and 0.5 of a 0.5 s clip
    };
    // In the first row 1.67 s of a 0.5 s clip passes the start at 0, 0.5, 1 and 1.5, the quarter
    // at 0.25, 0.75 and 1.25, and the end at 0.5, 1 and 1.5. In the third row each step covers
    // 1.67 s, so events of several loops must all be caught up within it. Without looping each
    // event fires once, however long the end is held.
    const Case cases[] = {
        {true, 1.f, 100, 4, 3, 3},    // 1.67 s
        {true, 2.5f, 100, 9, 8, 8},   // 4.17 s
        {true, 100.f, 2, 7, 7, 6},    // 3.33 s in two steps of several loops each
        {false, 1.f, 100, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // The callbacks keep references to these, so the animator is destroyed within the same
        // pass of the loop.
        std::map<std::string, int> fired;
        std::vector<std::string> order;
        AnimationClipDef clip;
        clip.name = "Dance";
        clip.loop = c.loop;
        clip.length = 0.5f;
        for (const auto& [name, at] : {std::pair{"start", 0.f}, std::pair{"quarter", 0.25f}, std::pair{"end", 0.5f}})
            clip.AddEvent(at, [&fired, &order, name = std::string(name)](GameObject*) {
                ++fired[name];
                order.push_back(name);
            });
        Animator* anim = MakeAnimator();
        anim->AddState("Dance", Share(std::move(clip)));
        anim->speed = c.speed;
        backend.RunFrames(c.frames);
        EXPECT_EQ(fired["start"], c.atStart) << c.speed;
        EXPECT_EQ(fired["quarter"], c.atQuarter) << c.speed;
        EXPECT_EQ(fired["end"], c.atEnd) << c.speed;
        if (c.loop) {
            ASSERT_GE(order.size(), 4u);
            EXPECT_EQ(order[0], "start");
            EXPECT_EQ(order[1], "quarter");
            EXPECT_EQ(order[2], "end");  // the end of a loop and the start of the next fire together
            EXPECT_EQ(order[3], "start");
        }
        Destroy(object);
        backend.Step();
    }
}

TEST_F(AnimatorFrames, FunctionOfTimeClipsGetTheClipTime) {
    for (const bool loop : {true, false}) {
        std::vector<float> times;
        GameObject* target = nullptr;
        AnimationClipDef clip;
        clip.name = "Take 001";
        clip.length = 0.25f;
        clip.loop = loop;
        clip.AddFunction(
            [&](GameObject* go, float t) {
                target = go;
                times.push_back(t);
            },
            "Pivot");
        Animator* anim = MakeAnimator();
        GameObject* pivot = GameObject::Create("Pivot", T());
        anim->AddState("Take 001", Share(std::move(clip)));
        backend.RunFrames(20);
        // One call per frame, with no extra call on entering the state. The check has to stop the
        // test on failure because the loop below indexes by frame.
        ASSERT_EQ(times.size(), 20u);
        EXPECT_EQ(target, pivot);
        for (int f = 1; f <= 20; ++f) {
            // The first call already carries one frame of time. At frame 20, 0.333 s have played:
            // the looping clip is at 0.083 and the other is held at 0.25.
            const float played = float(f) * kFrame;
            const float expected = loop ? std::fmod(played, 0.25f) : std::min(played, 0.25f);
            EXPECT_NEAR(times[size_t(f - 1)], expected, kTolerance) << "frame " << f << (loop ? " loop" : "");
        }
        Destroy(object);
        backend.Step();
    }
}

TEST_F(AnimatorFrames, SetterTracksDriveColoursAndAlphasOfChildren) {
    Animator* anim = MakeAnimator("flash screen");
    GameObject* panel = GameObject::Create("Panel", T());
    Tint* tint = panel->AddComponent<Tint>();
    AnimationClipDef in;
    in.name = "in";
    in.AddFloat([](GameObject* go, float a) { go->GetComponent<Tint>()->alpha = a; }, {{0.f, 0.f}, {0.5f, 1.f}}, "Panel")
        .AddColor([](GameObject* go, const Vec4& c) { go->GetComponent<Tint>()->colour = c; },
                  {{0.f, Vec4(1, 1, 1, 0)}, {0.5f, Vec4(0, 0, 0, 1)}}, "Panel");
    // Copied before the first clip is moved away below. The replaced keys bypass the builder's
    // sorting, so they are written in time order; the colour track stays as it was.
    AnimationClipDef out = in;
    out.name = "out";
    out.tracks[0].floatKeys = {{0.f, 1.f}, {0.5f, 0.f}};
    // A state may have no clip. Added first, it is the default and writes nothing, so the panel
    // keeps its own look until a trigger comes.
    anim->AddState("hidden", nullptr);
    anim->AddState("in", Share(std::move(in)));
    anim->AddState("out", Share(std::move(out)));
    anim->AddTriggerTransition(Animator::kAnyState, "in", "in");
    anim->AddTriggerTransition(Animator::kAnyState, "out", "out");

    anim->SetTrigger("in");
    backend.RunFrames(15);
    EXPECT_NEAR(tint->alpha, 0.5f, kTolerance);
    EXPECT_NEAR(tint->colour.r, 0.5f, kTolerance);
    anim->SetTrigger("out");
    backend.RunFrames(30);
    EXPECT_NEAR(tint->alpha, 0.f, kTolerance);

    // A child being destroyed is left alone (its Tint is already gone) and a replacement is
    // found again on Rebind.
    Destroy(panel);
    // The setter uses the Tint without checking for null, so a call on the dying panel would crash
    // this step.
    backend.Step();
    Tint* fresh = GameObject::Create("Panel", T())->AddComponent<Tint>();
    // The track found its target by path earlier; without this call the new panel of the same name
    // need not be picked up.
    anim->Rebind();
    anim->SetTrigger("in");
    backend.RunFrames(30);
    EXPECT_NEAR(fresh->alpha, 1.f, kTolerance);
}

TEST_F(AnimatorFrames, EnablingEntersTheDefaultStateAndForgetsTriggers) {
    Animator* anim = MakeAnimator();
    anim->AddState("Run", RunClip());
    anim->AddState("Idle", IdleClip());
    anim->SetDefaultState("Idle");
    // Run was added first, yet naming a default before any frame has run enters that state at
    // once.
    EXPECT_EQ(anim->CurrentState(), "Idle");
    anim->AddTriggerTransition("Idle", "Kick", "Run");
    anim->Play("Run");
    backend.RunFrames(10);
    // Nothing leaves Run on this trigger, so it is still pending when the object is switched off.
    anim->SetTrigger("Kick");
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_EQ(anim->StateTime(), 0.f);
    EXPECT_FALSE(anim->IsTriggerSet("Kick"));
    // Idle does have a transition on "Kick", so a trigger that had survived would move it to Run
    // in this step.
    backend.Step();
    EXPECT_EQ(anim->CurrentState(), "Idle");
}

TEST_F(AnimatorFrames, BuiltInATemplateTheDefaultIsEnteredOnCreation) {
    Animator* anim = nullptr;
    {
        BuildScope build;
        anim = MakeAnimator();
        anim->AddState("Idle", IdleClip());
        anim->AddState("DownUp", RunClip());
        anim->SetDefaultState("DownUp");
    }
    // Checked after the build scope has closed. The default named inside it has to win over Idle,
    // which was added first.
    EXPECT_EQ(anim->CurrentState(), "DownUp");
}

TEST_F(AnimatorFrames, PlayJumpsToANormalisedTime) {
    Animator* anim = MakeAnimator();
    anim->AddState("Idle", IdleClip());
    anim->AddState("Spin", DieClip());
    ASSERT_TRUE(anim->Play("Spin", 0.5f));
    EXPECT_EQ(anim->CurrentState(), "Spin");
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-6f);
    backend.Step();
    // Playback goes on from the jump: half of a one-second clip, plus one frame.
    EXPECT_NEAR(anim->StateTime(), 0.5f + kFrame, kTolerance);
    backend.RunFrames(60);
    // Normalised time is not clamped at the end, although the pose holds at its last key.
    EXPECT_GT(anim->NormalizedTime(), 1.5f);  // past the end of a clip that does not loop
    EXPECT_NEAR(T()->LocalEuler().z, 90.f, 1e-3f);
}

TEST_F(AnimatorFrames, ParametersGateTransitions) {
    Animator* anim = MakeAnimator();
    anim->AddState("Idle", IdleClip());
    anim->AddState("Run", RunClip());
    anim->AddState("Die", DieClip());
    AnimatorTransition run;
    run.from = "Idle";
    run.to = "Run";
    // There is no trigger here; conditions alone fire the transition, and both have to hold.
    run.conditions = {{"speed", AnimatorCondition::Mode::Greater, 0.1f}, {"grounded", AnimatorCondition::Mode::If}};
    anim->AddTransition(run);
    AnimatorTransition die;
    die.from = Animator::kAnyState;
    die.to = "Die";
    die.conditions = {{"lives", AnimatorCondition::Mode::Equals, 0.f}, {"alive", AnimatorCondition::Mode::IfNot}};
    // The conditions stay true once Die is entered, so without this the state would restart on
    // each step.
    die.canTransitionToSelf = false;
    // Set before the first step: the transition to Die waits for zero lives and not being alive,
    // which values never set might already satisfy.
    anim->SetInt("lives", 3);
    anim->SetBool("alive", true);
    anim->AddTransition(die);

    anim->SetFloat("speed", 0.5f);
    backend.Step();
    EXPECT_EQ(anim->CurrentState(), "Idle");  // not grounded
    anim->SetBool("grounded", true);
    backend.Step();
    EXPECT_EQ(anim->CurrentState(), "Run");
    anim->SetInt("lives", 0);
    anim->SetBool("alive", false);
    backend.Step();
    EXPECT_EQ(anim->CurrentState(), "Die");
    backend.RunFrames(5);
    // The step that entered Die counts as one frame and five more follow.
    EXPECT_NEAR(anim->StateTime(), 6 * kFrame, kTolerance);  // no restart while the condition holds
    EXPECT_EQ(anim->GetInt("lives"), 0);
    EXPECT_FALSE(anim->GetBool("alive"));
    // Reading a parameter that was never set gives zero.
    EXPECT_EQ(anim->GetFloat("never set"), 0.f);
}

TEST_F(AnimatorFrames, CallbacksMaySwitchStateOrSwitchTheAnimatorOff) {
    Animator* anim = MakeAnimator();
    int lateEvents = 0;
    AnimationClipDef kick;
    kick.name = "Kick";
    kick.length = 0.5f;
    kick.AddEvent(0.1f, [](GameObject* go) { go->GetComponent<Animator>()->Play("Idle"); });
    kick.AddEvent(0.2f, [&](GameObject*) { ++lateEvents; });
    anim->AddState("Idle", IdleClip());
    anim->AddState("Kick", Share(std::move(kick)));
    anim->Play("Kick");
    // The first event plays Idle while the step still has the event at 0.2 ahead of it. That event
    // belongs to the state just left, so it must not fire.
    anim->Step(0.3f);  // one step across both events: the first one leaves the state
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_EQ(lateEvents, 0);

    AnimationClipDef vanish;
    vanish.name = "Die";
    vanish.length = 0.5f;
    vanish.AddEvent(0.1f, [](GameObject* go) { go->SetActive(false); });
    vanish.AddEvent(0.2f, [&](GameObject*) { ++lateEvents; });
    anim->AddState("Die", Share(std::move(vanish)));
    anim->Play("Die");
    // Switching the object off from an event has to cut the step short in the same way, even
    // though no other state is entered.
    anim->Step(0.3f);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(lateEvents, 0);
}

TEST_F(AnimatorFrames, ACallbackMayDestroyTheAnimatedObjectOutright) {
    Animator* anim = MakeAnimator();
    int lateEvents = 0;
    AnimationClipDef gone;
    gone.name = "Gone";
    gone.length = 0.5f;
    gone.AddEvent(0.1f, [this](GameObject* go) { engine.DestroyImmediate(go); });
    gone.AddEvent(0.2f, [&](GameObject*) { ++lateEvents; });
    anim->AddState("Gone", Share(std::move(gone)));
    anim->Play("Gone");
    // A handle is taken because the plain pointers to the object and its animator dangle once the
    // event has run. Twenty frames go past both event times, so the engine must also keep stepping
    // afterwards.
    Ref<GameObject> animated = object;
    backend.RunFrames(20);
    EXPECT_FALSE(animated);
    EXPECT_EQ(lateEvents, 0);
}

TEST_F(AnimatorFrames, SetUpMistakesAreLoggedAndChangeNothing) {
    LogCapture log;
    Animator* anim = MakeAnimator("rider");
    EXPECT_TRUE(anim->AddState("Idle", IdleClip()));
    EXPECT_FALSE(anim->AddState("Idle", RunClip()));
    AnimationClipDef unsorted;
    unsorted.name = "bad";
    // Filled directly, since the builder would sort the keys and make the clip valid.
    unsorted.tracks.emplace_back().vec3Keys = {{1.f, Vec3(0)}, {0.f, Vec3(1)}};
    EXPECT_FALSE(anim->AddState("Bad", Share(std::move(unsorted))));
    EXPECT_FALSE(anim->AddTriggerTransition("Idle", "Run", "Run"));
    EXPECT_FALSE(anim->AddTriggerTransition("Nowhere", "Run", "Idle"));
    // Both states exist, but there is no trigger, exit time or condition, so nothing could ever
    // take this transition.
    AnimatorTransition nothing;
    nothing.from = "Idle";
    nothing.to = "Idle";
    EXPECT_FALSE(anim->AddTransition(nothing));
    EXPECT_FALSE(anim->Play("Run"));
    anim->SetDefaultState("Run");
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_TRUE(log.Contains("animator on \"rider\": state \"Idle\" exists already"));
    EXPECT_TRUE(log.Contains("state \"Bad\": clip \"bad\": track 0: keys are not in time order"));
    EXPECT_TRUE(log.Contains("transition \"Idle\" → \"Run\" names a state that does not exist"));
    EXPECT_TRUE(log.Contains("transition \"Nowhere\" → \"Idle\" names a state that does not exist"));
    EXPECT_TRUE(log.Contains("has nothing to fire it"));
    EXPECT_TRUE(log.Contains("no state \"Run\" to play"));
    EXPECT_TRUE(log.Contains("no state \"Run\" to be the default"));
    backend.Step();
    // One frame on the clock shows that none of the refused calls restarted or moved the state.
    EXPECT_NEAR(anim->StateTime(), kFrame, kTolerance);
}

TEST_F(AnimatorFrames, AnAnimatorWithoutStatesDoesNothing) {
    Animator* anim = MakeAnimator();
    anim->SetTrigger("in");
    backend.RunFrames(3);
    EXPECT_EQ(anim->CurrentState(), "");
    // With no clip to divide by, normalised time is 0, and the trigger set above does no harm.
    EXPECT_EQ(anim->NormalizedTime(), 0.f);
}

}  // namespace
}  // namespace pf
