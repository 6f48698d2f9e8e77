#pragma once
// The track-piece templates of the level maps, one per MapObjectType: simple visible models with
// their trigger volumes. Orbs glow blue, yellow and red and are tagged "Orb blue", "Orb yellow"
// and "Orb red" (the player's ball collects them by tag); obstacles and traps are red and white;
// pads, zones, panes and tri-path markers span the road. The pieces' own behaviour (score,
// speed, jumps, trap motion) is added by the track-piece code on the same objects: every hazard's
// hitting part carries a trigger collider, named "Hit".
#include "data/AssetRecords.h"
#include "platform/core/Template.h"
#include "base/Enums.h"

class MapObject;

// The template of one type.
pf::Template<MapObject> MapObjectTemplate(MapObjectType type);
// Every type's template, entry k for the type of value k.
MapObjectSO BuildMapObjectSO();

// Trigger tags of the pieces that the ball reacts to by tag.
inline constexpr const char* kTagOrbBlue = "Orb blue";
inline constexpr const char* kTagOrbYellow = "Orb yellow";
inline constexpr const char* kTagOrbRed = "Orb red";
inline constexpr const char* kTagTripathStart = "Tripath Start";
inline constexpr const char* kTagTripathEnd = "Tripath End";
inline constexpr const char* kTagTripathSwitch = "Tripath Switch";
