#pragma once
// What each placeable track object is, as far as level content needs to know: its kind, the
// half-width across the road its template must fit in, and the orbs of an orb group.
#include "base/Enums.h"

#include <span>

enum class MapObjectKind {
    Obstacle,   // damaging obstacle: −3 and a knock-back
    Trap,       // animated trap whose hitting parts damage
    Bumper,     // −1 and a bump
    Glass,      // a pane across the road, broken on contact
    Orb,
    OrbGroup,   // a row of orbs across the road
    JumpPad,
    SpeedZone,
    TripathStart,
    TripathSwitch,
    TripathEnd,
    EndOfRoad,
};

struct MapObjectInfo {
    MapObjectKind kind;
    float halfWidth;   // across the road, from the object's position; the template fits inside it
};

MapObjectInfo GetMapObjectInfo(MapObjectType type);

// Hurts the ball on contact (obstacles, traps, bumpers).
bool IsHazard(MapObjectType type);
// Spans the whole road and is placed on its centre line (markers, zones, pads, panes).
bool IsFullWidth(MapObjectType type);

// One orb of an orb group: its colour (Orb_blue, Orb_yellow or Orb_Red) and its offset across
// the road from the group's position. The designers call the blue orb "xanh" or "green".
struct OrbSlot {
    MapObjectType orb;
    float sideOffset;
};

// The orbs of an orb-group type, left to right; empty for any other type.
std::span<const OrbSlot> OrbGroupSlots(MapObjectType type);
