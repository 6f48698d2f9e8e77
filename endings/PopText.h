#pragma once
// One rising, fading number of a score change (see PopTextDisplayer).
#include "platform/core/Component.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenHandle.h"

namespace pf {
class WorldText;
}
class PopTextDisplayer;

class PopText : public pf::Behaviour {
public:
    pf::Transform* transform = nullptr;  // own transform when unset
    pf::WorldText* text = nullptr;       // on this object when unset

    // Alpha 0 → 1 over `duration` shaped by `alphaCurve` (the curve fades in and out), while the
    // text rises to height × up + 0.2 × forward shaped by `upCurve`; then back to the displayer.
    void Pop(PopTextDisplayer* displayer, float height, float duration, const pf::AnimationCurve& upCurve,
             const pf::AnimationCurve& alphaCurve);
    void SetAlpha(float alpha);
    float Alpha() const;

    bool PosesUnread() const override { return true; }

protected:
    void OnCreate() override;

private:
    pf::TweenHandle fade_, rise_;
};
