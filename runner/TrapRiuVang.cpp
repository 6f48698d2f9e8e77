/*
 * Sets the pose from elapsed time alone: OnStart takes speed and amplitude from the placed piece,
 * and each NearStep recomputes the angle, so skipped steps cause no drift.
 */
#include "runner/TrapRiuVang.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"
#include "runner/MapObject.h"

#include <cmath>

namespace {
constexpr float kCycle = 10.f;  // seconds each way at speed 1
}

float TrapRiuVang::Angle(float t, float speed, float amplitude) {
    // The negated test also catches NaN.
    if (!(speed > 0.f) || !std::isfinite(speed)) return 0.f;
    const float duration = kCycle / speed;
    const float loops = std::max(0.f, t) / duration;
    const float whole = std::floor(loops);
    float f = loops - whole;
    // At speed 10, t = 1.25 is 1.25 passes; pass 1 is odd, so f = 0.25 becomes 0.75.
    if (std::fmod(whole, 2.f) >= 1.f) f = 1.f - f;  // the way back
    return -amplitude + 2.f * amplitude * pf::EaseValue(pf::Ease::InOutCubic, f);
}

void TrapRiuVang::OnStart() {
    if (const MapObject* piece = GetComponentInParent<MapObject>()) {
        speed = piece->pieceData.speed;
        amplitude = piece->pieceData.amplitude;
    }
    startTime_ = pf::Time().time;
    NearbyPieces::Add(*this, *this, GetTransform()->Position());
}

void TrapRiuVang::NearStep(const pf::Vec3&) {
    GetTransform()->SetLocalEuler({0.f, 0.f, Angle(pf::Time().time - startTime_, speed, amplitude)});
}
