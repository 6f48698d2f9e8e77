/*
 * Keeps a ball's number label filled in, placed and pulsing. OnCreate fills unset links and
 * derives trueOffset, which UpdateOffset needs, so creation has to come before the first
 * placement. UpdateScore and Reset share one tween handle, so at most one pulse runs at a time.
 */
#include "runner/BallDisplayUI.h"

#include "platform/core/GameObject.h"
#include "platform/render/WorldText.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <string>

pf::AnimationCurve BallDisplayUI::DefaultPulseCurve() {
    // Ends where it starts, so a completed pulse leaves the text at its own size.
    return pf::AnimationCurve({{0.f, 0.f, 0.f, 0.8f}, {0.3f, 0.12f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}});
}

void BallDisplayUI::OnCreate() {
    if (!rootObject) rootObject = Owner();
    if (!transform) transform = GetTransform();
    if (!levelText) levelText = GetComponentInChildren<pf::WorldText>(true);
    if (!LevelTextTrans && levelText) LevelTextTrans = levelText->GetTransform();
    // With the defaults this is 1.45 - 1 = 0.45, so a ball of size 2 gets its label at height 2.45
    // plus addictiveOffset.
    trueOffset = rootOffset - rootBallSize;
}

void BallDisplayUI::UpdateScore(int n) {
    if (levelText) levelText->text = std::to_string(n);
    if (!LevelTextTrans) return;
    // The old pulse must finish before the scale is read, or a half-grown size would become the
    // new base and the text would creep larger.
    curZoomTween.Complete();
    pf::Transform* t = LevelTextTrans;
    const float from = t->LocalScale().x;
    // The curve's middle key is 0.12, so from scale 1 the text swells to about 1 + 3 × 0.12 =
    // 1.36, not to 4.
    curZoomTween = pf::Tween::Float(from, from * kPulseScale, kPulseSeconds, [t](float v) { t->SetLocalScale(pf::Vec3(v)); })
                       .SetEase(animCurve)
                       .SetTarget(t->Owner());
}

void BallDisplayUI::Show(bool shown) {
    if (rootObject) rootObject->SetActive(shown);
}

bool BallDisplayUI::IsShown() const { return rootObject && rootObject->ActiveSelf(); }

void BallDisplayUI::UpdateOffset(float ballSize) {
    if (transform) transform->SetLocalPosition({0.f, trueOffset + ballSize + addictiveOffset, 0.f});
}

void BallDisplayUI::Reset() {
    curZoomTween.Complete();
    if (LevelTextTrans) LevelTextTrans->SetLocalScale(pf::Vec3(1.f));
}

void BallDisplayUI::SetAlpha(float alpha) {
    if (levelText) levelText->color.a = std::clamp(alpha, 0.f, 1.f);
}

float BallDisplayUI::Alpha() const { return levelText ? levelText->color.a : 0.f; }
