/*
 * Ties a ball's score to its size and label, and keeps a shared map from collider handles to
 * balls. Score changes pass through CalculateSize into UpdateSize, which limits the result and
 * reports every applied size to OnSizeApplied, where the label is moved. OnCreate enters the ball
 * in the map and OnDestroy takes it out.
 */
#include "runner/Balls.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "runner/AnimatorCalls.h"
#include "runner/BallDisplayUI.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace {

// Keyed by the collider's handle, never its address: a collider made where a destroyed one lived
// must not find the dead one's ball.
using Registry = std::unordered_map<std::uint64_t, pf::Ref<Balls>>;

Registry& BallsDict() {
    static Registry registry;
    return registry;
}

// The index fills the upper 32 bits and the generation the lower ones, so index 1 with generation
// 2 gives 4294967298. Widening comes before the shift, which would otherwise push the index out.
std::uint64_t KeyOf(const pf::Object* o) { return std::uint64_t(o->HandleIndex()) << 32 | o->HandleGeneration(); }

}  // namespace

Balls* Balls::GetBall(const pf::Collider* collider) {
    if (!collider) return nullptr;
    const auto it = BallsDict().find(KeyOf(collider));
    if (it == BallsDict().end()) return nullptr;
    Balls* ball = it->second.Get();
    // An entry can outlive its ball, and a ball waiting for destruction no longer counts as found.
    return ball && !ball->IsDestroyPending() ? ball : nullptr;
}

size_t Balls::RegisteredCount() { return BallsDict().size(); }

void Balls::OnCreate() {
    if (!rootObject) rootObject = Owner();
    if (!transform) transform = GetTransform();
    if (!modelPivot) modelPivot = transform;
    Register();
}

void Balls::OnDestroy() { Unregister(); }

void Balls::Register() {
    if (modelCollider) BallsDict()[KeyOf(modelCollider)] = this;
}

void Balls::Unregister() {
    if (!modelCollider) return;
    const auto it = BallsDict().find(KeyOf(modelCollider));
    // Another ball may have registered the same collider since; its live entry must stay.
    if (it != BallsDict().end() && (!it->second || it->second.Get() == this)) BallsDict().erase(it);
}

void Balls::SetModelCollider(pf::Collider* collider) {
    if (collider == modelCollider) return;
    // The key comes from modelCollider, so the old entry has to go before the field changes.
    Unregister();
    modelCollider = collider;
    Register();
}

// A score of 125 gives 1.75 and 500 gives 3.1, which UpdateSize then cuts to 2.2.
float Balls::CalculateSize(int score) const { return kMinSize + kSizeRange * (float(score) / kScoreOfFullSize); }

float Balls::CalculateSizeStatic(int score) {
    return std::min(kMinSize + kSizeRange * (float(score) / kScoreOfFullSize), kMaxSize);
}

void Balls::UpdateSize(float size, bool snap) {
    // Killed rather than completed, so the next resize starts from the size visible now without a
    // jump.
    curUpsizeTween.Kill();
    size = std::clamp(size, kMinSize, kMaxSize);
    // Without a pivot nothing is scaled and OnSizeApplied is not called, so the label keeps its
    // height.
    if (!modelPivot) return;
    if (snap) {
        modelPivot->SetLocalScale(pf::Vec3(size));
        OnSizeApplied(size);
        return;
    }
    pf::Transform* pivot = modelPivot;
    curUpsizeTween = pf::Tween::Float(pivot->LocalScale().x, size, kResizeSeconds, [this, pivot](float v) {
                         pivot->SetLocalScale(pf::Vec3(v));
                         OnSizeApplied(v);
                     }).SetTarget(Owner());
}

void Balls::OnSizeApplied(float size) {
    if (ballDisplayUI) ballDisplayUI->UpdateOffset(size);
}

void Balls::UpdateScore(int change) {
    // Clamped at both ends: a big gain (× gates) must not wrap round to a negative score.
    Score = int(std::clamp<std::int64_t>(std::int64_t(Score) + change, 0, std::numeric_limits<int>::max()));
    UpdateSize(CalculateSize(Score), false);
    if (ballDisplayUI) ballDisplayUI->UpdateScore(Score);
}

void Balls::SetScore(int score) {
    Score = std::max(0, score);
    UpdateSize(CalculateSize(Score), false);
}

void Balls::Setup(int score, std::shared_ptr<pf::Material> skin) {
    if (renderer) renderer->material = std::move(skin);
    Score = score;
    UpdateSize(CalculateSize(Score), false);
}

void Balls::PlayAnim(const std::string& name, bool force) {
    if (name == curAnim && !force) return;
    // Clearing the previous trigger first keeps one that was not yet consumed from firing after
    // the new one.
    if (!curAnim.empty()) AnimatorCalls::ResetTrigger(anim, curAnim);
    curAnim = name;
    AnimatorCalls::SetTrigger(anim, name);
}

void Balls::PauseAnim(bool pause) {
    // Resuming sets the speed to 1, whatever it was before the pause.
    AnimatorCalls::SetSpeed(anim, pause ? 0.f : 1.f);
}
