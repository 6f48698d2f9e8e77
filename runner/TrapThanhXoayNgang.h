#pragma once
// The spinning bar: from start-up it turns −360 degrees about its local y axis every 10 / speed
// seconds, steadily, forever. The bar carries a DamageObstacle; the turn never touches the ball.
//
// Like the axe, the turn is a function of the scaled time since start-up, worked out only while
// the ball is near.
#include "platform/core/Component.h"
#include "runner/NearbyPieces.h"

class TrapThanhXoayNgang : public pf::Behaviour, private NearbyPieces::Client {
public:
    TrapThanhXoayNgang() { SetNoFrameSteps(); }  // stepped near the ball only
    float speed = 10.f;

    // The turn about local y in degrees (0 to −360) `t` scaled seconds after start-up; 0 for a
    // speed that is not above zero.
    static float Angle(float t, float speed);

protected:
    void OnStart() override;

private:
    void NearStep(const pf::Vec3& ballPosition) override;
    float startTime_ = 0.f;
};
