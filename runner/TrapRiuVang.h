#pragma once
// The swinging axe: from start-up it swings from −amplitude to +amplitude degrees about its local
// z axis and back, 10 / speed seconds each way, easing in and out, forever. The axe's blade carries
// a DamageObstacle; the swing itself never touches the ball.
//
// The swing is a function of the scaled time since start-up (the same pose a back-and-forth tween
// started then would give), worked out only while the ball is near enough to see or meet it.
#include "platform/core/Component.h"
#include "runner/NearbyPieces.h"

class TrapRiuVang : public pf::Behaviour, private NearbyPieces::Client {
public:
    TrapRiuVang() { SetNoFrameSteps(); }  // stepped near the ball only
    float speed = 10.f;
    float amplitude = 35.f;

    // The swing's angle in degrees `t` scaled seconds after start-up; 0 for a speed that is not
    // above zero (the axe hangs still).
    static float Angle(float t, float speed, float amplitude);

protected:
    void OnStart() override;

private:
    void NearStep(const pf::Vec3& ballPosition) override;
    float startTime_ = 0.f;
};
