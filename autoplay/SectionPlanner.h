#pragma once
// The bot's choices on the sections that change how the ball moves, read from the map ahead as a
// player reads them: a half sub-road is taken when the orbs on it pay (the ball is steered over
// its entrance), the true lane of a tri-path is kept (following its switch markers), a hopping
// start path is steered to each landing pad in turn, and a physics start path is run on the
// centre of its bridge. Elsewhere it has no opinion and the lane planner steers.
#include "runner/maps/MapRecord.h"
#include "runner/maps/TrackPath.h"

#include <optional>
#include <vector>

class SectionPlanner {
public:
    static constexpr float kApproach = 24.f;     // start steering for an entrance this far ahead
    static constexpr float kSideRange = 2.85f;
    static constexpr float kLaneSide = 1.5f;     // the middle of a tri-path lane
    static constexpr float kMinSubRoadGain = 2;  // worth leaving the main road for

    SectionPlanner() = default;
    // `track` is the record's centre line; `startScore` values the orbs.
    SectionPlanner(const MapRecord& map, const PathSamples& track, int startScore);

    // Where to steer at arc length `along` of the main track, if a section decides it.
    std::optional<float> Side(float along) const;

    struct Entrance {
        float along = 0.f;
        float side = 0.f;    // the side position that takes the ball over the entrance
        int gain = 0;        // what its orbs are worth
        bool take = false;
    };
    const std::vector<Entrance>& Entrances() const { return entrances_; }
    // The true lane (1 left, 2 right) at `along`, 0 outside a tri-path.
    int TrueLane(float along) const;

private:
    struct Span {
        float from, to;
    };
    struct Tripath {
        float from, to;
        int lane;
        std::vector<float> switches;
    };
    struct Hop {
        float along, side;
    };
    std::vector<Entrance> entrances_;
    std::vector<Tripath> tripaths_;
    std::vector<Hop> hops_;
    std::optional<Span> hopping_, bridge_;
};
