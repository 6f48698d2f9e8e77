/*
 * Runs the boot sequence as one routine while the frame update turns the ball. Boot loads the
 * services scene, lets the displayed progress chase the real one, and then starts the main scene.
 * Show passes each value to both the bar and the marker, so the two stay together.
 */
#include "shell/CanvasLoading.h"

#include "data/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "base/GameHelper.h"
#include "shell/GameHooks.h"

#include <algorithm>
#include <cmath>

namespace {
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

void CanvasLoading::OnCreate() {
    // Takes y and z from the layout and starts x at 0, since OnUpdate writes all three angles back
    // and would otherwise lose the layout's tilt.
    if (pf::Image* image = ball.Get()) rot = pf::Vec3(0.f, image->GetTransform()->LocalEuler().y,
                                                      image->GetTransform()->LocalEuler().z);
    if (pf::RectTransform* marker = character.Get()) pos = pf::Vec2(0.f, marker->AnchoredPosition().y);
    Show(0.f);
}

void CanvasLoading::OnStart() { StartRoutine(Boot()); }

void CanvasLoading::OnUpdate() {
    pf::Image* image = ball.Get();
    if (!image) return;
    rot.x = std::fmod(rot.x + kBallTurnRate * pf::Time().unscaledDeltaTime, 360.f);  // same turn, bounded angle
    image->GetTransform()->SetLocalEuler(rot);
}

void CanvasLoading::Set(float percent) {
    pf::RectTransform* marker = character.Get();
    if (!marker) return;
    // Maps 0 to -361, 0.5 to 0 and 1 to 361.
    pos.x = percent * (2.f * kMarkerHalfRange) - kMarkerHalfRange;
    marker->SetAnchoredPosition(pos);
}

void CanvasLoading::Show(float progress) {
    if (pf::Slider* bar = slider.Get()) bar->SetValueWithoutNotify(progress);
    Set(progress);
}

pf::Routine CanvasLoading::Boot() {
    // The stored marker guards the block, so the time and the start-loading hook belong to the
    // first boot only.
    if (!PrefKeys::PRF_LoadTime_Start.Has()) {
        PrefKeys::PRF_LoadTime_Start.Set(float(GameHelper::CurrentSecondField()));
        GameHooks::Call(GameHooks::sendStartLoading);
    }
    if (pf::Animator* animator = alpha.Get()) animator->Play("Take 001");
    co_await pf::NextFrame{};

    pf::Engine& engine = pf::Engine::Current();
    i = 0.f;
    const auto services = engine.LoadScene(kServicesPosition, pf::LoadMode::Additive);
    // Progress counts as complete at 0.9, so 0.45 gives a target of 0.5. The target is capped at
    // 1, which lets the fill pass 0.99 and end the loop.
    while (i < 0.99f) {
        // A missing scene has been logged by the engine; the bar then runs on its own.
        const float target = Clamp01((services ? services->progress : 1.f) / 0.9f);
        if (i < target) i += pf::Time().deltaTime * kFillRate;
        // The lead is clamped away at the start, so the bar stays at 0 until i passes 0.06; it
        // ends near 0.93.
        Show(Clamp01(i - kBarLead));
        co_await pf::NextFrame{};
    }

    const auto main = engine.LoadScene(kMainPosition, pf::LoadMode::Single);
    if (!main) co_return;
    // Set before the routine next yields, so the scene cannot take over while the mediation check
    // is still waiting.
    main->allowActivation = false;
    const auto ready = [] { return GameHooks::Ask(GameHooks::isMediationInitialize, true); };
    if (!ready()) co_await pf::WaitUntil(ready);
    main->allowActivation = true;  // the main scene replaces the boot scenes at the end of this frame
}
