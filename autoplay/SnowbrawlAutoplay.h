#pragma once
// The autoplay bot of Snowbrawl: plays matches one after another as a player would. On the home
// screen it presses start through the screen's own call; during the match it steers the player
// with the same pointer a finger would use (press, drag the way to go, release to throw): to the
// nearest pile while its snowball is small, then at the nearest standing bot, letting go when the
// bot is straight ahead. It takes the revive offer, and on the result screens presses on; the
// scene reloads for the next match. After the last match it asks the program to quit. It lives
// on an object that survives the reloads.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Snow;
class SnowSpawner;

struct SnowbrawlAutoplayResult {
    int match = 0;        // 1, 2, ...
    int level = 0;        // the saved Snowbrawl level index the match was played at
    int bots = 0;
    int rank = 0;         // 1 = first
    int score = 0;
    bool revived = false;
    uint64_t frames = 0;  // from the start press to the result screen
};

class SnowbrawlAutoplay : public pf::Behaviour {
public:
    static constexpr uint64_t kMaxFramesPerMatch = 60 * 60 * 5;  // a match stuck this long is abandoned
    static constexpr int kGrowPower = 3;                          // power to reach before hunting
    static constexpr float kDragPixels = 120.f;

    int matchesToPlay = 1;
    bool quitWhenDone = true;
    bool takeRevive = true;
    // Called for every finished match; the default prints the match's line on stdout.
    std::function<void(const SnowbrawlAutoplayResult&)> onMatch;
    std::vector<SnowbrawlAutoplayResult> results;

    bool Done() const { return int(results.size()) >= matchesToPlay; }
    // match=<n> level=<i> bots=<b> rank=<r> score=<s> revived=<0|1> frames=<f>
    static std::string Line(const SnowbrawlAutoplayResult& result);
    // A bot on its own object that survives scene loads.
    static SnowbrawlAutoplay* Create(int matches);

protected:
    void OnLateUpdate() override;

private:
    enum class Phase { Waiting, Playing, Ending };
    void Steer();
    pf::Vec3 Goal(bool& throwNow) const;
    void Press(pf::Vec2 at);
    void Release();
    void AfterMatch();

    Phase phase_ = Phase::Waiting;
    int settleFrames_ = 0;
    pf::Ref<pf::Behaviour> game_;
    uint64_t startFrame_ = 0;
    bool pressed_ = false;
    bool reviveAnswered_ = false;
    int endFrames_ = 0;
    SnowbrawlAutoplayResult current_;
    // The snow component of each child of the spawner, as of a structure version of the trees.
    struct Piles {
        const SnowSpawner* spawner = nullptr;
        uint64_t version = 0;
        std::vector<const Snow*> snow;
    };
    mutable Piles piles_;
};
