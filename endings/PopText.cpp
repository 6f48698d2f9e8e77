/*
 * Plays one pop as two tweens of equal length, one writing the alpha and one lifting the text, and
 * the end of the lift hands the text back to its displayer.
 */
#include "endings/PopText.h"

#include "endings/PopTextDisplayer.h"
#include "platform/core/GameObject.h"
#include "platform/render/WorldText.h"
#include "platform/tween/Tween.h"

void PopText::OnCreate() {
    if (!transform) transform = GetTransform();
    if (!text) text = GetComponent<pf::WorldText>();
}

void PopText::SetAlpha(float alpha) {
    if (text) text->color.a = alpha;
}

float PopText::Alpha() const { return text ? text->color.a : 0.f; }

void PopText::Pop(PopTextDisplayer* displayer, float height, float duration, const pf::AnimationCurve& upCurve,
                  const pf::AnimationCurve& alphaCurve) {
    // Pooled texts are used again, so tweens of an earlier pop must not keep writing the same
    // alpha and position.
    fade_.Kill();
    rise_.Kill();
    const pf::Ref<PopText> self(this);
    fade_ = pf::Tween::Float(0.f, 1.f, duration, [self](float a) {
                if (PopText* p = self.Get()) p->SetAlpha(a);
            })
                .SetEase(alphaCurve)
                .SetTarget(Owner())
                .SetDrawsOnly();
    const pf::Ref<PopTextDisplayer> home(displayer);
    // A height of 2.2 gives the local end point (0, 2.2, 0.2).
    const pf::Vec3 top = pf::Vec3(0.f, 1.f, 0.f) * height + pf::Vec3(0.f, 0.f, 1.f) * 0.2f;
    rise_ = pf::Tween::LocalMove(transform, top, duration).SetEase(upCurve).OnComplete([self, home] {
        if (PopTextDisplayer* d = home.Get()) d->Push(self.Get());
    });
}
