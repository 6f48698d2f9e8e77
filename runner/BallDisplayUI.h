#pragma once
// The number floating over a ball (the player's and every enemy ball): shows the score, faces the
// camera, sits just above the ball's surface and pulses when the score changes.
#include "platform/core/Component.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenHandle.h"

namespace pf {
class WorldText;
}

class BallDisplayUI : public pf::Behaviour {
public:
    static constexpr float kPulseSeconds = 0.4f;
    static constexpr float kPulseScale = 4.f;  // the pulse's end value; the curve shapes the way there and back

    pf::GameObject* rootObject = nullptr;   // shown and hidden; own object when unset
    pf::Transform* transform = nullptr;     // placed over the ball; own transform when unset
    pf::WorldText* levelText = nullptr;     // the number
    pf::Transform* LevelTextTrans = nullptr;  // scaled by the pulse
    pf::AnimationCurve animCurve = DefaultPulseCurve();
    pf::TweenHandle curZoomTween;
    float rootOffset = 1.45f;   // height of the label's centre over a ball of size rootBallSize
    float rootBallSize = 1.f;
    float trueOffset = 0.f;     // rootOffset − rootBallSize, set when created
    float addictiveOffset = 0.f;  // extra height set by other parts (start path, sub-roads)

    // Shows n as plain decimal and pulses the text.
    void UpdateScore(int n);
    void Show(bool shown);
    // Places the label over a ball of this size.
    void UpdateOffset(float ballSize);
    // Completes any pulse and puts the text back at scale 1.
    void Reset();
    // Opacity of the number (enemy labels fade with distance).
    void SetAlpha(float alpha);
    float Alpha() const;
    bool IsShown() const;

    // Rises and falls back to its start: the pulse of a changed score.
    static pf::AnimationCurve DefaultPulseCurve();

protected:
    void OnCreate() override;
};
