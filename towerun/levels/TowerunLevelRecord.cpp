/*
 * Turns wall types and piece types into names and back, gives a wall's extent across the road, and
 * puts the origin in front of a level's waypoints. The enum values index the tables directly, so
 * the table order must follow the enums.
 */
#include "towerun/levels/TowerunLevelRecord.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 6> kWallNames{"OneLeft", "OneMiddle", "OneRight", "TwoLeft", "TwoRight", "Three"};
// Centre and width, in WallType order: TwoLeft has centre -1 and width 4, so it reaches from -3 to
// 1.
constexpr std::array<WallSpan, 6> kWallSpans{{{-2.f, 2.f}, {0.f, 2.f}, {2.f, 2.f}, {-1.f, 4.f}, {1.f, 4.f}, {0.f, 6.f}}};
constexpr std::array<std::string_view, 10> kPieceNames{"StackBall", "WallTowerun",    "WallSpin", "EndHighRoad",
                                                       "LavarPool", "TheDeep",        "JumpPadTowerun",
                                                       "IceBox",    "MoneyOnRoad",    "SpinCircle"};

}  // namespace

WallSpan SpanOf(WallType type) {
    const int i = int(type);
    // A value outside the table gets the default span, centre 0 and width 6, the same as Three.
    return i >= 0 && i < int(kWallSpans.size()) ? kWallSpans[size_t(i)] : WallSpan{};
}

std::string_view ToString(WallType type) {
    const int i = int(type);
    return i >= 0 && i < int(kWallNames.size()) ? kWallNames[size_t(i)] : std::string_view{};
}

// The match is exact, case included; an unknown name gives nullopt.
std::optional<WallType> ParseWallType(std::string_view name) {
    for (size_t i = 0; i < kWallNames.size(); ++i)
        if (kWallNames[i] == name) return WallType(int(i));
    return std::nullopt;
}

std::string_view ToString(TowerunPieceType type) {
    const int i = int(type);
    return i >= 0 && i < int(kPieceNames.size()) ? kPieceNames[size_t(i)] : std::string_view{};
}

std::optional<TowerunPieceType> ParsePieceType(std::string_view name) {
    for (size_t i = 0; i < kPieceNames.size(); ++i)
        if (kPieceNames[i] == name) return TowerunPieceType(int(i));
    return std::nullopt;
}

std::vector<pf::Vec3> RoadWithStart(const TowerunLevelRecord& level) {
    std::vector<pf::Vec3> points{pf::Vec3(0.f)};
    points.insert(points.end(), level.road.begin(), level.road.end());
    return points;
}
