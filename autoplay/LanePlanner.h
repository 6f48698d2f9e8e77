#pragma once
// The autoplay bot's look-ahead: what lies along the track of a map (orbs, hazards, gates, enemy
// balls), each placed by its distance along the centre line and its side offset, and the choice of
// the side position to steer to: good orbs in, red orbs, hazards and balls too big to eat out, the
// better half of each gate.
#include "runner/maps/MapRecord.h"
#include "runner/maps/PathIndex.h"
#include "runner/maps/TrackPath.h"

#include <array>
#include <memory>
#include <vector>

struct TrackThing {
    enum class Kind { Orb, Hazard, Gate };
    Kind kind = Kind::Orb;
    float along = 0.f;      // arc length of its place on the centre line
    float side = 0.f;       // its offset across the road, + right
    float halfWidth = 0.f;  // hazards: half their width across the road
    int cost = 3;           // hazards: the points a touch takes
    MapObjectType orb = MapObjectType::Orb_blue;
    // Gates: the operation and operand of the left (< 0) and right halves.
    ScoreHandleType leftType = ScoreHandleType::Plus, rightType = ScoreHandleType::Plus;
    int leftScore = 0, rightScore = 0;
};

// A ball that moves (an enemy ball), placed like the things.
struct MovingThing {
    float along = 0.f;
    float side = 0.f;
    float radius = 0.65f;
    int score = 0;
};

struct LaneChoice {
    float side = 0.f;
    float utility = 0.f;
};

class LanePlanner {
public:
    static constexpr float kSideRange = 2.85f;    // the running state's steering range
    static constexpr float kLaneStep = 0.15f;
    static constexpr float kLookAhead = 30.f;     // two seconds of running
    static constexpr float kLookBehind = 1.5f;    // things still under the ball count
    // How far across the ball can move per unit run along, with room to spare (speed-ups).
    static constexpr float kSideReachPerUnit = 0.5f;
    static constexpr int kEnemyCost = 3;          // what a bigger enemy ball takes
    static constexpr int kLanes = int(2.f * kSideRange / kLaneStep + 0.5f) + 1;  // the sides Choose weighs

    LanePlanner() = default;
    // The things of a map record along `track` (the record's centre line, in the map's frame).
    LanePlanner(const MapRecord& map, const PathSamples& track);

    const std::vector<TrackThing>& Things() const { return things_; }

    // Where to steer at arc length `along` with the ball's `score` and radius, the run's
    // `startScore` (red and yellow orbs are worth it), the `current` target and the enemy balls.
    // `playerScore` raises plus and minus gate operands as the gates' labels show them.
    LaneChoice Choose(float along, float current, int score, int startScore, int playerScore, float ballRadius,
                      const std::vector<MovingThing>& enemies) const;

    // The score after a gate half (the divide keeps its remainder).
    static int AfterGate(ScoreHandleType type, int operand, int score);
    // What an orb does to the score.
    static int OrbValue(MapObjectType orb, int startScore);

    // What one thing ahead is worth to a ball passing it at side `x` (nearer things weigh more).
    static float ThingUtility(const TrackThing& t, float x, float along, int score, int startScore, int playerScore,
                              float ballRadius);
    static float EnemyUtility(const MovingThing& e, float x, float along, int score, float ballRadius);

private:
    std::vector<TrackThing> things_;  // by `along`
    struct WindowItem {
        float along;
        const TrackThing* thing;     // or
        const MovingThing* enemy;
    };
    mutable std::vector<WindowItem> scratch_;  // Choose's window, kept to spare allocations
    // The choice among lanes all worth nothing, for the `current` and lane `reach` it was made for.
    struct EmptyChoice {
        bool known = false;
        float current = 0.f;
        int reach = 0;
        LaneChoice choice;
    };
    mutable EmptyChoice empty_;
    // The choice among the lanes of `worth` the ball can reach from `current`.
    static LaneChoice PickFrom(const float* worth, float current, int reach);
    // Choose's two rows of lane worths, each with room on both sides for the lanes a spreading
    // step reads past the ends (see Spread in LanePlanner.cpp), in whole words of four.
    static constexpr int kRowRoom = 28;
    using Row = std::array<float, kRowRoom + kLanes + kRowRoom>;
    mutable std::array<Row, 2> rows_{};
};

// Tracks the ball's progress along a track from frame to frame: a search around the last place,
// so each step costs a few samples instead of the whole track.
class TrackCursor {
public:
    // Copies share the track's index (probes start from a cursor's place).
    explicit TrackCursor(const PathSamples* track = nullptr) : track_(track ? std::make_shared<Track>(track) : nullptr) {}
    // The arc length and side offset of `point` near the last place.
    void Update(const pf::Vec3& point);
    float Along() const { return along_; }
    float Side() const { return side_; }

private:
    static constexpr size_t kRun = 4;  // segments per bounds of the index: a step searches a few dozen
    struct Track {
        explicit Track(const PathSamples* path);
        PathIndex index;
        // Each segment's `right` axis once a step has landed on it (NaN before).
        std::vector<pf::Vec3> right;
    };
    std::shared_ptr<Track> track_;
    size_t segment_ = 0;
    float along_ = 0.f;
    float side_ = 0.f;
};
