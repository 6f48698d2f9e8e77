/*
 * Watches the camera brain once per update and turns changes in its blending state into one-shot
 * callbacks. SwitchToFollowVC stores a callback and starts the blend; OnUpdate runs it when the
 * blend ends.
 */
#include "snowbrawl/ArenaCameraManager.h"

#include "base/Timer.h"
#include "platform/core/Log.h"
#include "platform/render/VirtualCamera.h"

void ArenaCameraManager::OnCreate() {
    if (Instance.Get() && Instance.Get() != this) pf::Log::Error("Error: There are 2 instances of ArenaCameraManager");
    Instance = this;
}

void ArenaCameraManager::OnUpdate() {
    // Without a brain this stays false, so no callback fires.
    const bool blending = brain && brain->IsBlending();
    if (blending && !wasBlendingLastFrame && OnBlendStarted) {
        auto started = std::move(OnBlendStarted);
        OnBlendStarted = nullptr;
        started();
    }
    if (!blending && wasBlendingLastFrame && OnBlendCompleted) {
        // Moved out and cleared before the call, so a callback may register the next one without
        // having it wiped.
        auto completed = std::move(OnBlendCompleted);
        OnBlendCompleted = nullptr;
        completed();
    }
    wasBlendingLastFrame = blending;
}

void ArenaCameraManager::SwitchToFollowVC(std::function<void()> OnComplete) {
    if (OnComplete) {
        auto before = std::move(OnBlendCompleted);
        // Chains onto a callback still waiting instead of replacing it; the earlier one runs
        // first.
        OnBlendCompleted = [before = std::move(before), OnComplete = std::move(OnComplete)] {
            if (before) before();
            OnComplete();
        };
    }
    // The brain must stand on the home camera first, or the switch would be a cut, not a blend,
    // and the match would never start.
    if (brain && !brain->ActiveVirtualCamera()) brain->Refresh(0.f);
    // Lowering the home camera's priority is what makes the brain leave it; the match camera's own
    // priority is not touched.
    if (homeVC) homeVC->priority = 0;
}

void ArenaCameraManager::ShakeCamera(float intensity, float time) {
    if (!followVC) return;
    followVC->noiseAmplitude = intensity;
    // Cancels the earlier shake's reset. Otherwise a 1 s shake followed by another 0.6 s later
    // would silence the second after 0.4 s.
    StopRoutine(shakeTask_);
    pf::VirtualCamera* follow = followVC;
    shakeTask_ = Timer::Schedule(this, time, [follow] { follow->noiseAmplitude = 0.f; });
}
