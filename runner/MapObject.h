#pragma once
// The component on every placeable track piece: which kind it is, and the record it was placed
// from (jump heights, zone durations, trap speeds), which the piece's own behaviour reads.
#include "platform/core/Component.h"
#include "runner/maps/MapRecord.h"
#include "base/Enums.h"

// A plain component (no per-frame hooks): maps hold hundreds of pieces.
class MapObject : public pf::Component {
public:
    MapObjectType mapObjectType = MapObjectType::Orb_blue;
    MapObjectData pieceData;
};
