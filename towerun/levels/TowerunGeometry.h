#pragma once
// Sizes every part of Towerun shares: the stack's ball and its pitch (the height one ball adds),
// the road, and the run's pace.
namespace TowerunGeometry {

inline constexpr float kBallRadius = 0.8375f;
inline constexpr float kPitch = 2.f * kBallRadius * 1.15f;  // 1.92625
inline constexpr float kRunSpeed = 15.f;                    // units per second along the road
inline constexpr float kSideRange = 2.85f;                  // the rider steers within ±this
inline constexpr float kRoadHalfWidth = 3.6f;
inline constexpr float kSensorHalfWidth = 0.55f;            // half the rider's contact width
inline constexpr float kJumpSeconds = 0.75f;
inline constexpr float kJumpPowerPerHeight = 2.5f;

}  // namespace TowerunGeometry
