#pragma once
// The per-frame work of track pieces that only matters near the ball (glass and gates fading in,
// traps swinging): a level holds thousands of pieces, and a per-frame step on each would cost
// the whole level every frame. Pieces register here instead; each frame, after the tweens moved
// the ball, the pieces within kRange of it are stepped. The pieces sit in a grid of square cells
// on the ground plane, so a frame looks at a handful of cells whatever the level's size.
//
// kRange lies beyond the fog's end and beyond the farthest fade (offset 50 + span 75), so a piece
// outside it is already at its far look and nobody can see it stand still. An unwatched headless
// run steps only the pieces whose step does more than change their look.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class NearbyPieces : public pf::Behaviour {
public:
    static constexpr float kRange = 180.f;
    static constexpr float kCell = 96.f;

    // What a registered piece does each frame while the ball is near (and once when it registers).
    class Client {
    public:
        virtual void NearStep(const pf::Vec3& ballPosition) = 0;
        // True when the step only changes how the piece looks (a fade).
        virtual bool NearStepDrawsOnly() const { return false; }

    protected:
        ~Client() = default;
    };

    // Steps `client` (a behaviour on `piece`'s object) while the ball is within kRange of `at`;
    // a piece that is destroyed or inactive is skipped (and a destroyed one forgotten). The scene's
    // field is made on first use and goes with the scene.
    static void Add(pf::Behaviour& piece, Client& client, const pf::Vec3& at);
    // The live field of the scene, or null before any piece registered.
    static NearbyPieces* Current();
    size_t Count() const { return count_; }
    // The ball's position, when the scene has a player's ball.
    static bool BallPosition(pf::Vec3& out);

protected:
    void OnLateUpdate() override;

private:
    struct Entry {
        pf::Ref<pf::Behaviour> piece;
        Client* client;
        pf::Vec3 at;
        bool drawsOnly;
    };
    static std::int64_t CellKey(int cx, int cz);
    static int CellOf(float v);

    std::unordered_map<std::int64_t, std::vector<Entry>> cells_;
    size_t count_ = 0;
    // The registered cells around the ball, in the order they are looked at, for the cell range
    // below; the ball crosses a cell boundary every few seconds. Map values never move.
    std::vector<std::vector<Entry>*> window_;
    int windowRange_[4] = {0, -1, 0, -1};
    bool windowStale_ = true;
    static inline pf::Ref<NearbyPieces> current_;
};
