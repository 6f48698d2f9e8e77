/*
 * Drives whole matches from one per-frame update, a small state machine that waits for the home
 * screen, plays, then leaves the result screens. While a match runs, each frame asks for a walking
 * direction and turns it into a finger drag; lifting that finger is the throw, so it is kept down
 * at other times. A change of game manager, as after a scene reload, puts the machine back to
 * waiting. Finished and abandoned matches both add a result, and the number of results decides
 * when the bot stops.
 */
#include "autoplay/ScreenTapper.h"
#include "autoplay/SnowbrawlAutoplay.h"

#include "data/DataManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"
#include "snowbrawl/Bot.h"
#include "snowbrawl/CanvasEndGameSnowbrawl.h"
#include "snowbrawl/CanvasEndGameSnowbrawl2.h"
#include "snowbrawl/CanvasGameplaySnowbrawl.h"
#include "snowbrawl/CanvasHomeSnowbrawl.h"
#include "snowbrawl/CanvasReviveSnowbrawl.h"
#include "snowbrawl/GameManagerSnowbrawl.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"
#include "snowbrawl/Player.h"
#include "snowbrawl/Snow.h"
#include "snowbrawl/SnowSpawner.h"

#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

namespace {

constexpr int kPointerId = 0;
constexpr int kSettleFrames = 3;
constexpr int kScreenWaitFrames = 20;          // a person takes a moment to read a screen
constexpr float kAimCos = 0.985f;              // about 10 degrees
// Both ranges are flat world distances: beyond the first an aimed ball is held, and within the
// second a weaker bot is rammed instead.
constexpr float kThrowRange = 12.f;
constexpr float kRamRange = 2.5f;

// The anchor of each drag, at 40% of the screen height: a 1000 pixel high screen puts it at y =
// 400.
pf::Vec2 Centre() { return pf::Vec2(float(pf::App::ScreenWidth()) * 0.5f, float(pf::App::ScreenHeight()) * 0.4f); }

// Drops height, so that distances and aim compare ground positions only.
pf::Vec3 Flat(pf::Vec3 v) {
    v.y = 0.f;
    return v;
}

}  // namespace

SnowbrawlAutoplay* SnowbrawlAutoplay::Create(int matches) {
    pf::GameObject* go = pf::GameObject::Create("SnowbrawlAutoplay");
    pf::SurviveLoads(go);
    auto* bot = go->AddComponent<SnowbrawlAutoplay>();
    bot->matchesToPlay = matches;
    return bot;
}

// The longest line, with 32-bit counts and a 20-digit frame number, is 125 characters, so the
// buffer does not cut it.
std::string SnowbrawlAutoplay::Line(const SnowbrawlAutoplayResult& r) {
    char line[160];
    std::snprintf(line, sizeof line, "match=%d level=%d bots=%d rank=%d score=%d revived=%d frames=%llu", r.match, r.level,
                  r.bots, r.rank, r.score, r.revived ? 1 : 0, (unsigned long long)r.frames);
    return line;
}

// The first call ignores `at` and only puts the finger on the anchor; the direction takes effect
// from the second call on.
void SnowbrawlAutoplay::Press(pf::Vec2 at) {
    if (pressed_) {
        pf::Input::FeedMove(kPointerId, at);
        return;
    }
    // The finger goes down first and drags from the next frame on, as a real drag does.
    pf::Input::FeedDown(kPointerId, Centre());
    pressed_ = true;
}

void SnowbrawlAutoplay::Release() {
    if (!pressed_) return;
    pf::Input::FeedUp(kPointerId, Centre());
    pressed_ = false;
}

// Where the player should walk, and whether to let go of its snowball now.
pf::Vec3 SnowbrawlAutoplay::Goal(bool& throwNow) const {
    // The result is an offset from the player, not a unit vector; zero means there is nowhere to
    // go. Throwing stays off unless a bot is being hunted.
    throwNow = false;
    const GameManagerSnowbrawl* game = GameManagerSnowbrawl::Ins.Get();
    const Player* player = game ? game->player : nullptr;
    if (!player) return pf::Vec3(0.f);
    const pf::Vec3 at = player->charPivot->Position();

    if (player->HaveBall() && player->Power() >= kGrowPower) {
        const Bot* best = nullptr;
        float bestDistance = 1e9f;
        for (const Bot* bot : game->botActives) {
            // Fallen and protected bots are no targets; when no other is left, the search below
            // sends the player for snow instead.
            if (bot->IsFall() || bot->HaveProtection()) continue;
            const float d = glm::length(Flat(bot->charPivot->Position() - at));
            if (d < bestDistance) bestDistance = d, best = bot;
        }
        if (best) {
            const pf::Vec3 to = Flat(best->charPivot->Position() - at);
            const pf::Vec3 facing = Flat(player->charPivot->Forward());
            const float len = glm::length(to);
            const bool aimed = len > 1e-3f && glm::dot(to / len, glm::normalize(facing)) > kAimCos;
            // Ram a weaker one up close, throw at the others once aimed.
            const bool ram = best->Power() < player->Power() && len < kRamRange;
            // When ramming, the ball is kept and the player walks on into the bot. A bot of equal
            // power is not rammed, so it is thrown at even up close.
            throwNow = aimed && len < kThrowRange && !ram;
            return to;
        }
    }
    // The nearest pile that can be taken.
    const SnowSpawner* spawner = SnowSpawner::Ins.Get();
    const Snow* nearest = nullptr;
    float nearestDistance = 1e9f;
    if (spawner) {
        const std::vector<pf::Transform*>& children = spawner->GetTransform()->Children();
        // The piles' components, looked up again only when the scene's trees have changed; one
        // that has been destroyed since is looked up again too.
        const uint64_t version = pf::GameObject::StructureVersion();
        if (piles_.spawner != spawner || piles_.version != version || piles_.snow.size() != children.size()) {
            piles_ = {spawner, version, {}};
            for (const pf::Transform* child : children) piles_.snow.push_back(child->Owner()->GetComponent<Snow>());
        }
        // Entry k of the cache belongs to child k, which is why a differing child count also
        // forces a rebuild above.
        for (size_t k = 0; k < children.size(); ++k) {
            const pf::Transform* child = children[k];
            const Snow* snow = piles_.snow[k];
            if (snow && snow->IsDestroyPending()) snow = child->Owner()->GetComponent<Snow>();
            if (!snow || !snow->isSpawned) continue;
            const float d = glm::length(Flat(child->Position() - at));
            if (d < nearestDistance) nearestDistance = d, nearest = snow;
        }
    }
    return nearest ? Flat(nearest->GetTransform()->Position() - at) : pf::Vec3(0.f);
}

void SnowbrawlAutoplay::Steer() {
    // A finger that went down on a screen's button (the home screen still closing) lifts first.
    if (pressed_ && pf::ui::IsPointerOverUi()) {
        // Giving up the rest of this frame means the next press starts afresh from the anchor.
        Release();
        return;
    }
    bool throwNow = false;
    const pf::Vec3 goal = Goal(throwNow);
    // With no finger down there is nothing to let go, so a throw wish then falls through and
    // presses first.
    if (throwNow && pressed_) {
        Release();  // the release throws
        return;
    }
    const float len = glm::length(goal);
    if (len < 1e-3f) {
        if (pressed_) Press(Centre());  // hold still: letting go would throw
        return;
    }
    // Screen x is world x, screen y is world z (the camera looks along +z).
    const pf::Vec2 drag(goal.x / len * kDragPixels, goal.z / len * kDragPixels);
    // The drag has the same length whatever the distance: a goal of (3, 0, 4) has length 5 and
    // gives (72, 96), which is 120 pixels long.
    Press(Centre() + drag);
}

void SnowbrawlAutoplay::AfterMatch() {
    const LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get();
    const CanvasGameplaySnowbrawl* screen = level ? const_cast<LevelManagerSnowbrawl*>(level)->CanvasGP() : nullptr;
    // The screen's rank counts from 0, so first place is stored as 1, and 0 is left to mean that
    // no screen could be read.
    current_.rank = screen ? screen->GetPlayerRank() + 1 : 0;
    current_.score = screen ? screen->GetPlayerScore() : 0;
    current_.revived = level && level->isRevived;
    current_.frames = pf::Time().frameCount - startFrame_;
    results.push_back(current_);
    if (onMatch) onMatch(current_);
    else {
        std::printf("%s\n", Line(current_).c_str());
        std::fflush(stdout);
    }
}

void SnowbrawlAutoplay::OnLateUpdate() {
    GameManagerSnowbrawl* game = GameManagerSnowbrawl::Ins.Get();
    if (!game || game->IsDestroyPending() || game_.Get() != game) {
        // A new scene (or none yet): wait for it to settle.
        game_ = game;
        phase_ = Phase::Waiting;
        settleFrames_ = 0;
        pressed_ = false;
        return;
    }
    // Checked before the phases, so after the last match no further screen is answered, even if
    // the program is not asked to quit.
    if (Done()) {
        if (quitWhenDone) pf::App::Quit();
        return;
    }
    LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get();
    switch (phase_) {
    case Phase::Waiting:
        // Once settled, the home screen is looked for on every update until it is open.
        if (++settleFrames_ < kSettleFrames) return;
        if (auto* home = OpenScreen<CanvasHomeSnowbrawl>(UICanvasID::HomeSnowbrawl)) {
            const DataManager* data = DataManager::Ins();
            current_ = {};
            current_.match = int(results.size()) + 1;
            current_.level = data ? data->gameData.snowbrawl_LevelIndex : 0;
            current_.bots = int(game->botActives.size());
            startFrame_ = pf::Time().frameCount;
            reviveAnswered_ = false;
            endFrames_ = 0;
            home->ButtonStart();
            phase_ = Phase::Playing;
        }
        return;
    case Phase::Playing:
        if (level && level->IsPlaying()) {
            Steer();
        } else {
            Release();
            // The answered flag keeps an offer still on show from being pressed twice and lets the
            // end screen be checked meanwhile. Both screens share one wait counter, so it restarts
            // after the answer.
            if (auto* revive = OpenScreen<CanvasReviveSnowbrawl>(UICanvasID::ReviveSnowbrawl); revive && !reviveAnswered_) {
                if (++endFrames_ < kScreenWaitFrames) return;
                reviveAnswered_ = true;
                endFrames_ = 0;
                if (takeRevive) revive->ButtonRevive();
                else revive->ButtonNoThanks();
                return;
            }
            if (auto* end = OpenScreen<CanvasEndGameSnowbrawl>(UICanvasID::EndGameSnowbrawl)) {
                if (++endFrames_ < kScreenWaitFrames) return;
                // Recorded before the press, so nothing the press sets off can alter the figures.
                AfterMatch();
                endFrames_ = 0;
                phase_ = Phase::Ending;
                end->ButtonContinue();
                return;
            }
        }
        // The limit is 18000 frames from the start press and also covers a match still being
        // steered. An abandoned match counts towards the total, so a stuck level cannot hold the
        // bot for ever.
        if (pf::Time().frameCount - startFrame_ > kMaxFramesPerMatch) {
            pf::Log::Warning("autoplay: the match did not end in time; abandoned");
            AfterMatch();
            phase_ = Phase::Ending;
            if (MiniGameManager* switcher = MiniGameManager::Instance.Get()) switcher->ReloadCurrentScene();
        }
        return;
    case Phase::Ending:
        if (auto* reward = OpenScreen<CanvasEndGameSnowbrawl2>(UICanvasID::EndGameSnowbrawl2)) {
            if (++endFrames_ < kScreenWaitFrames) return;
            // The counter would need 1000020 more frames to reach the wait again, and the next
            // start sets it back to 0.
            endFrames_ = -1000000;  // once
            reward->OnClickNoThanksButton();
        }
        return;
    }
}
