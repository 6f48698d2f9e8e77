#pragma once
// Checks that a level map is fit to ship: a smooth track that starts at the carrier and never
// crosses itself, pieces the steered ball can reach with room to react, valid enemy and sub-road
// paths, and an ending area after the track. Also the level list's random-map window rule.
#include "runner/maps/MapRecord.h"

#include <cstddef>
#include <string>
#include <vector>

// The limits content is held to; the generator builds within them.
namespace MapRules {
inline constexpr float kRunSpeed = 15.0f;          // units per second at multiplier 1
inline constexpr float kMaxSideMove = 2.85f;       // steering either side of the centre line
inline constexpr float kSideTolerance = 0.15f;
inline constexpr float kSubRoadSideMove = 1.2f;    // steering on a half sub-road
inline constexpr float kBallRadius = 1.1f;         // the largest ball (size 2.2)
inline constexpr float kRoadHalfWidth = 4.1f;      // the road's surface either side of the centre line
inline constexpr float kGateHalfWidth = 3.0f;      // an arithmetic gate at scale 1
inline constexpr float kRaisedDeck = 10.0f;        // a raised road's deck over the main road
inline constexpr float kMinTrackLength = 150.0f;
inline constexpr float kMinPointGap = 0.5f;        // consecutive waypoints
inline constexpr float kMinTurnRadius = 12.0f;
inline constexpr float kMaxGrade = 0.35f;          // rise per level unit
inline constexpr float kMaxJointDegrees = 15.0f;   // bend where two bezier segments meet
inline constexpr float kMaxRoadTurnDegrees = 40.0f; // bend between two road chords
inline constexpr float kStartHeadingDegrees = 30.0f; // the carrier starts facing +Z
inline constexpr float kTrackClearance = 10.0f;    // between parts of the track that are far apart along it
inline constexpr float kClearanceArc = 40.0f;
inline constexpr float kBridgeHeight = 12.0f;      // parts this far apart in height may cross
inline constexpr float kReactionDistance = 12.0f;  // between obstacle rows that need a lane change
inline constexpr float kMinObjectHeight = -1.0f;   // pieces sit on the road, pads and orbs a little above
inline constexpr float kMaxObjectHeight = 3.0f;
inline constexpr float kEndingGap = 10.0f;         // from the track's end to the ending's start
inline constexpr float kMinEndingLength = 10.0f;
inline constexpr float kEndingAlignDegrees = 15.0f;
inline constexpr int kMinMapCount = 12;            // every map then has a random next-map candidate
inline constexpr float kWorldBound = 100000.0f;    // every coordinate lies within this
inline constexpr float kMaxTrackLength = 10000.0f;
inline constexpr size_t kMaxPoints = 4000;         // waypoints and control points of all paths together
inline constexpr size_t kMaxEntries = 4000;        // placed pieces, balls, gates and markers together
}  // namespace MapRules

struct MapProblem {
    std::string field;     // JSON path of the offending entry, e.g. mapObjectDatas[3]
    std::string message;
};

std::vector<MapProblem> ValidateMap(const MapRecord& map);

// The level list of `count` maps: the random next-map choice must always have a candidate.
std::vector<MapProblem> ValidateMapList(int count);

// The maps the random next-map choice can pick after map `current` in a list of `count` maps:
// the w − 1 maps after it (wrapping round, w = trunc(count / 3)), never map 0 or 1.
std::vector<int> RandomMapCandidates(int current, int count);
