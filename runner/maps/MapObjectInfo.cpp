/*
 * Answers, for a placed object type, what kind of thing it is, how far it reaches across the road
 * and which orbs a group unfolds into. The facts sit in constant tables, and the main one is read
 * by enum value. IsHazard and IsFullWidth judge only the kind found there, so a type's table row
 * decides their answers as well. Orb groups go through a switch of their own, which has to agree
 * with the rows marked as groups.
 */
#include "runner/maps/MapObjectInfo.h"

#include <array>

namespace {

constexpr float kRoadHalf = 3.0f;    // pieces that span the road
constexpr float kThreeSlot = 1.9f;   // offset of the outer orbs of a three-orb group
constexpr float kTwoSlot = 1.0f;     // offset of the orbs of a two-orb group

using K = MapObjectKind;
using T = MapObjectType;

// Indexed by MapObjectType value.
constexpr std::array<MapObjectInfo, 30> kInfo{{
    {K::Obstacle, 0.6f},       // Ban_le
    {K::Obstacle, 1.0f},       // Bay_xoay
    {K::Bumper, 0.9f},         // Bumper
    {K::Obstacle, 0.7f},       // Chuy_gai
    {K::Obstacle, 0.6f},       // Dinh
    {K::EndOfRoad, kRoadHalf}, // End_Of_Road
    {K::Obstacle, 1.0f},       // gay_xoay
    {K::Obstacle, 0.8f},       // go_1
    {K::JumpPad, kRoadHalf},   // jump
    {K::Glass, kRoadHalf},     // khung_kinh
    {K::SpeedZone, kRoadHalf}, // speed
    {K::TripathStart, kRoadHalf},
    {K::TripathEnd, kRoadHalf},
    {K::TripathSwitch, kRoadHalf},
    {K::Obstacle, 1.0f},       // tru_bua_quay_clockwise
    {K::Obstacle, 1.0f},       // tru_bua_quay_counter_clockwise
    {K::Obstacle, 0.6f},       // tru_can_dynamic
    {K::Obstacle, 0.6f},       // tru_can_static
    {K::Obstacle, 1.0f},       // Tru_zoay
    {K::Orb, 0.4f},            // Orb_blue
    {K::Orb, 0.4f},            // Orb_yellow
    {K::Orb, 0.4f},            // Orb_Red
    {K::OrbGroup, kThreeSlot + 0.4f},  // Vang_do_xanh
    {K::OrbGroup, kThreeSlot + 0.4f},  // vang_xanh_do
    {K::OrbGroup, kThreeSlot + 0.4f},  // xanh_do_vang
    {K::OrbGroup, kThreeSlot + 0.4f},  // ba_xanh
    {K::OrbGroup, kTwoSlot + 0.4f},    // red_green
    {K::OrbGroup, kTwoSlot + 0.4f},    // green_red
    {K::Trap, 1.8f},           // Trap_Thanh_Xoay_Ngang: the bar's sweep
    {K::Trap, 1.8f},           // Trap_Riu_Vang: the axe's swing
}};

// vang = yellow, do = red, xanh = blue.
constexpr std::array<OrbSlot, 3> kYellowRedBlue{{{T::Orb_yellow, -kThreeSlot}, {T::Orb_Red, 0}, {T::Orb_blue, kThreeSlot}}};
constexpr std::array<OrbSlot, 3> kYellowBlueRed{{{T::Orb_yellow, -kThreeSlot}, {T::Orb_blue, 0}, {T::Orb_Red, kThreeSlot}}};
constexpr std::array<OrbSlot, 3> kBlueRedYellow{{{T::Orb_blue, -kThreeSlot}, {T::Orb_Red, 0}, {T::Orb_yellow, kThreeSlot}}};
constexpr std::array<OrbSlot, 3> kThreeBlue{{{T::Orb_blue, -kThreeSlot}, {T::Orb_blue, 0}, {T::Orb_blue, kThreeSlot}}};
constexpr std::array<OrbSlot, 2> kRedBlue{{{T::Orb_Red, -kTwoSlot}, {T::Orb_blue, kTwoSlot}}};
constexpr std::array<OrbSlot, 2> kBlueRed{{{T::Orb_blue, -kTwoSlot}, {T::Orb_Red, kTwoSlot}}};

}  // namespace

MapObjectInfo GetMapObjectInfo(MapObjectType type) {
    const auto index = size_t(type);
    // The cast turns a negative value into a huge index, so this one comparison covers both ends
    // of the table. The fallback kind is Obstacle, which makes IsHazard answer true for an unknown
    // value.
    if (index >= kInfo.size()) return {MapObjectKind::Obstacle, 0.0f};
    return kInfo[index];
}

bool IsHazard(MapObjectType type) {
    const MapObjectKind kind = GetMapObjectInfo(type).kind;
    // Glass is left out although the ball breaks it on contact; only kinds that hurt the ball
    // count.
    return kind == MapObjectKind::Obstacle || kind == MapObjectKind::Trap || kind == MapObjectKind::Bumper;
}

bool IsFullWidth(MapObjectType type) {
    switch (GetMapObjectInfo(type).kind) {
        case MapObjectKind::Glass:
        case MapObjectKind::JumpPad:
        case MapObjectKind::SpeedZone:
        case MapObjectKind::TripathStart:
        case MapObjectKind::TripathSwitch:
        case MapObjectKind::TripathEnd:
        case MapObjectKind::EndOfRoad: return true;
        default: return false;
    }
}

// The spans view constants that live as long as the program, so a caller may keep them.
// Vang_do_xanh, for example, yields yellow at -1.9, red at 0 and blue at 1.9.
std::span<const OrbSlot> OrbGroupSlots(MapObjectType type) {
    switch (type) {
        case T::Vang_do_xanh: return kYellowRedBlue;
        case T::vang_xanh_do: return kYellowBlueRed;
        case T::xanh_do_vang: return kBlueRedYellow;
        case T::ba_xanh: return kThreeBlue;
        case T::red_green: return kRedBlue;
        case T::green_red: return kBlueRed;
        default: return {};
    }
}
