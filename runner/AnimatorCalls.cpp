/*
 * Builds the ball's looping and still rotation clips and wires them into an animator, and forwards
 * simple calls to an animator that may be null. Because Find can return null and the setters
 * ignore it, callers can chain them without a check.
 */
#include "runner/AnimatorCalls.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

#include <memory>

namespace {

// The turn goes from 0 to 360 degrees about x, the same orientation, so the loop has no visible
// seam. At 0.6 seconds per turn that is 600 degrees a second.
pf::AnimationClipPtr RollClip(const char* name, float secondsPerTurn, const std::string& path) {
    pf::AnimationClipDef c;
    c.name = name;
    c.loop = true;
    c.AddRotation({{0.f, pf::Vec3(0.f)}, {secondsPerTurn, {360.f, 0.f, 0.f}}}, path);
    return std::make_shared<const pf::AnimationClipDef>(std::move(c));
}

pf::AnimationClipPtr StillClip(const std::string& path) {
    pf::AnimationClipDef c;
    c.name = "Idle";
    // A single key at time 0 spans no time, so the length is given explicitly.
    c.length = 0.1f;
    c.AddRotation({{0.f, pf::Vec3(0.f)}}, path);
    return std::make_shared<const pf::AnimationClipDef>(std::move(c));
}

}  // namespace

namespace AnimatorCalls {

void SetTrigger(pf::Animator* animator, const std::string& name) {
    if (animator) animator->SetTrigger(name);
}

void ResetTrigger(pf::Animator* animator, const std::string& name) {
    if (animator) animator->ResetTrigger(name);
}

void SetSpeed(pf::Animator* animator, float speed) {
    if (animator) animator->speed = speed;
}

pf::Animator* Find(pf::GameObject* object) { return object ? object->GetComponentInChildren<pf::Animator>(true) : nullptr; }

pf::Animator* AddBallAnimator(pf::GameObject* ball, const std::string& rolledPath) {
    auto* animator = ball->AddComponent<pf::Animator>();
    for (const pf::AnimationClipPtr& clip :
         {StillClip(rolledPath), RollClip("Slow Spin", 0.42f, rolledPath), RollClip("Spin", 0.6f, rolledPath)}) {
        animator->AddState(clip->name, clip);
        // State and trigger share one name, and the transition starts from any state, so one
        // string is enough to switch clips.
        animator->AddTriggerTransition(pf::Animator::kAnyState, clip->name, clip->name);
    }
    animator->SetDefaultState("Idle");
    return animator;
}

}  // namespace AnimatorCalls
