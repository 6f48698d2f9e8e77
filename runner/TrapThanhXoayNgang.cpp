/*
 * Computes the turn afresh from elapsed time in each NearStep, after OnStart has read the placed
 * speed and registered the bar, so steps missed while away leave no error.
 */
#include "runner/TrapThanhXoayNgang.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "runner/MapObject.h"

#include <cmath>

namespace {
constexpr float kTurnSeconds = 10.f;  // one turn at speed 1
}

float TrapThanhXoayNgang::Angle(float t, float speed) {
    if (!(speed > 0.f) || !std::isfinite(speed)) return 0.f;
    // At speed 10, t = 1.25 is 1.25 turns; dropping the whole turn leaves 0.25, or -90 degrees.
    const float turns = std::max(0.f, t) * speed / kTurnSeconds;
    return -360.f * (turns - std::floor(turns));
}

void TrapThanhXoayNgang::OnStart() {
    if (const MapObject* piece = GetComponentInParent<MapObject>()) speed = piece->pieceData.speed;
    GetTransform()->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    startTime_ = pf::Time().time;
    NearbyPieces::Add(*this, *this, GetTransform()->Position());
}

void TrapThanhXoayNgang::NearStep(const pf::Vec3&) {
    GetTransform()->SetLocalEuler({0.f, TrapThanhXoayNgang::Angle(pf::Time().time - startTime_, speed), 0.f});
}
