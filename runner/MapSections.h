#pragma once
// The parts of a level map that change how the ball moves, made from its record as the editor
// would have laid them out: each sub-road's entrance volume and end node (and a raised road's deck
// on to its end-of-sub-road marker), the end-of-sub-road markers, and the start path: its two
// markers, its checkpoints and landing points, and its own ground (a narrow bridge with a solid
// surface for the physics section, landing pads for the hopping section).
#include "runner/TrackLook.h"
#include "runner/maps/MapRecord.h"
#include "runner/maps/TrackPath.h"

#include <utility>
#include <vector>

class MapInstance;

namespace MapSections {
inline constexpr float kRaisedHeight = 10.f;      // a raised road's deck over the main road
inline constexpr float kBridgeHalfWidth = 2.3f;   // the physics section: steer off it and fall
inline constexpr float kPadRadius = 1.9f;         // a hopping section's landing pad
}  // namespace MapSections

// Stretches of the main track (arc lengths from, to) where the main road is not laid: the start
// path brings its own ground.
std::vector<std::pair<float, float>> MainRoadGaps(const MapRecord& record, const PathSamples& track);

// Builds every section of `record` under `map`'s object; `track` is the map's centre line.
void BuildSections(MapInstance& map, const MapRecord& record, const PathSamples& track, const RoadLook& road);
