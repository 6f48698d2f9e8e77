#pragma once
// Glass, gates, jump pads and speed zones fade in as the ball comes near: with d the distance from
// the piece to the ball and o the piece's offset, the fade is glassAlphaCurve(1 − clamp01((d − o) / 75)).
// The curve is the game configuration's; a scene without one fades linearly.
namespace PieceFade {

inline constexpr float kSpan = 75.f;
inline constexpr float kArithmeticGateOffset = 25.f;
inline constexpr float kGlassOffset = 25.f;
inline constexpr float kEnemyGateOffset = 50.f;
inline constexpr float kJumpPadOffset = 25.f;
inline constexpr float kSpeedZoneOffset = 35.f;

float Value(float distance, float offset);

}  // namespace PieceFade
