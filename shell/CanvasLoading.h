#pragma once
// The boot screen. On its first frame it stamps the first-boot marker, loads the service scene
// (list position 2) alongside itself, fills the bar no faster than 0.212 per second (so it shows
// for at least about 4.7 s), then loads the main scene (position 1) with its activation held until
// ad mediation is ready. Meanwhile its ball turns at 260°/s of real time.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace pf {
class Animator;
class Image;
class RectTransform;
class Slider;
}  // namespace pf

class CanvasLoading : public pf::Behaviour {
public:
    static constexpr int kServicesPosition = 2;
    static constexpr int kMainPosition = 1;
    static constexpr float kFillRate = 0.212f;       // bar per second of game time
    static constexpr float kBarLead = 0.06f;         // the bar shows this much less than loaded
    static constexpr float kMarkerHalfRange = 361.f;  // the marker runs ±361 units about the bar's centre
    static constexpr float kBallTurnRate = -260.f;    // degrees per real second, about x

    // Set by the screen's layout.
    pf::Ref<pf::Slider> slider;          // 0 to 1
    pf::Ref<pf::RectTransform> character;  // the marker above the bar
    pf::Ref<pf::Animator> alpha;         // plays "Take 001"
    pf::Ref<pf::Image> ball;

    // Working fields.
    pf::Vec2 pos{0.f};  // the marker's anchored position
    pf::Vec3 rot{0.f};  // the ball's local rotation angles
    float i = 0.f;      // displayed progress, 0 to 1

    // Places the marker: anchored x = percent × 722 − 361, y unchanged.
    void Set(float percent);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    pf::Routine Boot();
    void Show(float progress);
};
