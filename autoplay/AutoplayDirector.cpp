#include "autoplay/AutoplayDirector.h"

#include "autoplay/AutoplayEnding.h"

#include "data/DataManager.h"
#include "data/GameData.h"
#include "endings/PlayerBonusState.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "runner/Balls.h"
#include "runner/LevelManager.h"
#include "runner/MapInstance.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerIdleState.h"
#include "runner/PlayerInput.h"
#include "runner/PlayerRunningState.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kPointerId = 0;
constexpr int kSettleFrames = 2;             // the scene's first frames: home set-up, models
constexpr float kMinStep = 0.02f;            // side changes smaller than this are not worth a drag
constexpr float kPointerMargin = 30.f;       // re-grip before the finger leaves the screen
constexpr float kEnemyRange = 40.f;          // enemy balls nearer than this are looked at

// Takes the pivot's scale as the ball's diameter: a scale of 1.3 gives 0.65, the same as the
// fallback when there is no transform.
float BallRadius(const PlayerBalls& ball) {
    const pf::Transform* pivot = ball.modelPivot ? ball.modelPivot : ball.transform;
    return pivot ? 0.5f * pivot->LocalScale().x : 0.65f;
}

}  // namespace

AutoplayDirector* AutoplayDirector::Create(int levels) {
    pf::GameObject* go = pf::GameObject::Create("AutoplayDirector");
    pf::SurviveLoads(go);
    auto* director = go->AddComponent<AutoplayDirector>();
    director->levelsToPlay = levels;
    return director;
}

std::string AutoplayDirector::Line(const AutoplayResult& r) {
    std::string result = r.reachedEnd ? "end" : "lose";
    if (!r.reachedEnd) result += " cause=" + std::string(r.cause == LoseCause::None ? "timeout" : LoseCauseName(r.cause));
    char line[224];
    std::snprintf(line, sizeof line, "level=%d map=%d ending=%s result=%s score=%d frames=%llu earned=%d", r.level, r.map,
                  std::string(ToString(r.ending)).c_str(), result.c_str(), r.score, (unsigned long long)r.frames, r.earned);
    if (r.money < 0) return line;
    return std::string(line) + " money=" + std::to_string(r.money);
}

void AutoplayDirector::OnLateUpdate() {
    if (tapper_.Step()) return;  // a tap's release: the pointer is busy this frame
    if (phase_ == Phase::Screens) {
        PlayScreens(PlayerCon::Ins());
        return;
    }
    if (phase_ == Phase::Done) {
        if (Done()) return;
        // More levels were asked for after the last one: go on with the next.
        phase_ = Phase::Waiting;
        if (GameManager* game = GameManager::Ins()) game->ReloadLevel();
        return;
    }
    PlayerCon* player = PlayerCon::Ins();
    if (!player || player->IsDestroyPending()) {
        phase_ = Phase::Waiting;  // between scenes
        idleFrames_ = 0;
        return;
    }
    if (phase_ == Phase::Waiting) {
        TryStart(*player);
        return;
    }
    if (player_.Get() != player) {  // the scene was reloaded under the run
        phase_ = Phase::Waiting;
        return;
    }
    PlayerRunningState* running = player->runningState.get();
    const uint64_t frames = pf::Time().frameCount - startFrame_;
    if (!running) return;
    if (player->idleState && player->currentState == player->idleState.get()) {
        // The start tap did not reach the start area (a flash or a pop-up lay over it): again.
        if (frames > kSettleFrames + 2) phase_ = Phase::Waiting;
        return;
    }
    if (running->isEndGame || frames > kMaxFramesPerLevel) {
        if (frames > kMaxFramesPerLevel) pf::Log::Warning("autoplay: the run did not end in time; counted as lost");
        Finish(*player, false);
    } else if (PlayerBonusState* bonus = player->bonusState && player->currentState == player->bonusState.get()
                                             ? PlayerBonusState::Of(*player)  // (a cast: asked only in the ending)
                                             : nullptr) {
        PlayEnding(*player, *bonus);
    } else if (!player->IsRunning()) {
        Finish(*player, true);
    } else {
        Steer(*player);
    }
}

void AutoplayDirector::TryStart(PlayerCon& player) {
    const LevelManager* levels = LevelManager::Ins();
    const MapInstance* map = levels ? levels->CurMap : nullptr;
    if (!map || !player.idleState || player.currentState != player.idleState.get()) return;
    if (++idleFrames_ < kSettleFrames) return;
    idleFrames_ = 0;

    const GameData& data = PlayerCon::Data();
    current_ = {};
    current_.level = data.level;
    current_.map = levels->level;
    current_.ending = map->endType;
    // A start tap that did not take is tried again on the same map: its plans stand.
    const int startScore = player.playerBall ? player.playerBall->StartScore() : 1;
    if (plannedMap_.Get() != map || plannedStartScore_ != startScore) {
        planner_ = map->record ? LanePlanner(*map->record, map->Track()) : LanePlanner();
        sections_ = map->record ? SectionPlanner(*map->record, map->Track(), startScore) : SectionPlanner();
        startCursor_ = TrackCursor(&map->Track());
        plannedMap_ = map;
        plannedStartScore_ = startScore;
    }
    cursor_ = startCursor_;  // at the track's start, on the index made once for the map
    lane_ = 0.f;
    player_ = &player;
    startFrame_ = pf::Time().frameCount;
    // The home screen's start area starts the run; the run begins once the state has switched.
    if (!tapper_.TapStart()) return;
    phase_ = Phase::Running;
}

void AutoplayDirector::Steer(PlayerCon& player) {
    PlayerRunningState& running = *player.runningState;
    const PlayerBalls* ball = player.playerBall;
    const LevelManager* levels = LevelManager::Ins();
    const MapInstance* map = levels ? levels->CurMap : nullptr;
    if (!ball || !map) return;

    // Where the run is, in the map's frame.
    const pf::Transform* mapFrame = map->GetTransform();
    const pf::Vec3 here = player.transform->Position();
    cursor_.Update(mapFrame->InverseTransformPoint(here));
    const float along = cursor_.Along();

    float target = 0.f;  // on a sub-road (its own narrow frame) the centre is the safe place
    if (running.maxSideMove >= LanePlanner::kSideRange - 0.01f) {
        // Sub-roads, tri-path lanes and the start path overrule the lane planner where they lie
        // (so it is not asked there).
        if (const std::optional<float> section = sections_.Side(along)) {
            lane_ = *section;
        } else {
            FindEnemies(*map, here);
            const int playerScore = PlayerCon::Data().playerScore;
            lane_ = planner_.Choose(along, lane_, ball->Score, ball->StartScore(), playerScore, BallRadius(*ball), enemies_).side;
        }
        target = std::clamp(lane_, -running.maxSideMove, running.maxSideMove);
    }

    DragBy(target - running.targetSidePos);
}

void AutoplayDirector::FindEnemies(const MapInstance& map, const pf::Vec3& here) {
    enemies_.clear();
    const pf::Transform* mapFrame = map.GetTransform();
    for (const pf::Ref<Balls>& ref : map.enemyBallList) {
        const Balls* enemy = ref.Get();
        if (!enemy || !enemy->transform) continue;
        const pf::Vec3 at = enemy->transform->Position();
        if (glm::distance(at, here) > kEnemyRange) continue;
        TrackCursor probe = cursor_;
        probe.Update(mapFrame->InverseTransformPoint(at));
        const pf::Transform* pivot = enemy->modelPivot ? enemy->modelPivot : enemy->transform;
        enemies_.push_back({probe.Along(), probe.Side(), 0.5f * pivot->LocalScale().x, enemy->Score});
    }
}

void AutoplayDirector::PlayEnding(PlayerCon& player, const PlayerBonusState& bonus) {
    if (!inEnding_) {
        inEnding_ = true;  // the line reports the score the run ended with, before the ending spends it
        current_.score = player.playerBall ? player.playerBall->Score : 0;
    }
    if (bonus.EndScreenDue()) {
        Finish(player, true);
        return;
    }
    // With no target the finger is lifted rather than held still.
    if (const std::optional<float> target = AutoplayEnding::Target(player, bonus)) DragBy(*target - bonus.targetSidePos);
    else ReleasePointer();
}

void AutoplayDirector::DragBy(float delta) {
    // The first call only presses at the centre and drops `delta`; the caller works out a new one
    // next frame.
    if (!pressed_) {
        pointerX_ = 0.5f * float(pf::App::ScreenWidth());
        pf::Input::FeedDown(kPointerId, pf::Vec2(pointerX_, kPointerY));
        pressed_ = true;
        return;
    }
    // The ratio test also guards the division below against zero.
    if (std::abs(delta) < kMinStep || PlayerInput::pixelToSideMoveRatio <= 0.f) return;
    // Turns side units into pixels: at a ratio of 0.01, a delta of 0.3 moves the finger 30 pixels.
    // On a screen 720 wide, a result below 30 or above 690 leads to a new grip instead.
    const float next = pointerX_ + delta / PlayerInput::pixelToSideMoveRatio;
    if (next < kPointerMargin || next > float(pf::App::ScreenWidth()) - kPointerMargin) {
        ReleasePointer();  // lift and grip again at the centre next frame
        return;
    }
    pointerX_ = next;
    pf::Input::FeedMove(kPointerId, pf::Vec2(pointerX_, kPointerY));
}

void AutoplayDirector::ReleasePointer() {
    if (!pressed_) return;
    // Lifted where it last was, so the release adds no sideways move.
    pf::Input::FeedUp(kPointerId, pf::Vec2(pointerX_, kPointerY));
    pressed_ = false;
}

void AutoplayDirector::Finish(PlayerCon& player, bool reachedEnd) {
    // The drag must end before the screens' taps begin.
    ReleasePointer();
    current_.reachedEnd = reachedEnd;
    current_.cause = !reachedEnd && player.runningState ? player.runningState->loseCause : LoseCause::None;
    // After an ending the score PlayEnding saved is kept; otherwise the ball still holds the final
    // one.
    if (!inEnding_) current_.score = player.playerBall ? player.playerBall->Score : 0;
    inEnding_ = false;
    current_.frames = pf::Time().frameCount - startFrame_;
    if (const LevelManager* levels = LevelManager::Ins()) {
        current_.earned = reachedEnd ? levels->EarnedMoney : 0;
        // Read again here, replacing the kind noted at the start if the map now gives another.
        if (levels->CurMap) current_.ending = levels->CurMap->endType;
    }
    // Keeps hold of the controller that finished, so PlayScreens can tell when a new one has taken
    // its place.
    player_ = &player;
    endFrame_ = pf::Time().frameCount;
    phase_ = Phase::Screens;
}

void AutoplayDirector::PlayScreens(PlayerCon* player) {
    if (!player || player->IsDestroyPending()) return;  // between scenes
    if (player != player_.Get()) {
        Report();  // the screens reloaded the scene: the level is over
        return;
    }
    if (ScreenTapper::EndScreensOpen()) {
        // Odd level indexes take the offer: level 3 does, level 4 does not.
        tapper_.PlayEndScreens(TakesOffers(current_.level));
        return;
    }
    if (pf::Time().frameCount - endFrame_ > kMaxFramesPerLevel) {
        pf::Log::Warning("autoplay: no screen followed the level; reloading it");
        // Restarting the count gives the reload a full waiting period before it is asked for
        // again.
        endFrame_ = pf::Time().frameCount;
        if (GameManager* game = GameManager::Ins()) game->ReloadLevel();
    }
}

void AutoplayDirector::Report() {
    // Read only now, so it includes what the screens paid.
    current_.money = PlayerCon::Data().money;
    // Must come before Done(), which counts the results: with two levels asked for, the second
    // entry ends the session.
    results.push_back(current_);
    // Runs before the Done() test, so a callback that raises levelsToPlay keeps the bot going.
    if (onLevel) onLevel(current_);
    else {
        std::printf("%s\n", Line(current_).c_str());
        std::fflush(stdout);
    }
    player_.Reset();
    if (Done()) {
        phase_ = Phase::Done;
        // Saved before the quit is requested, so the last level's gains are stored.
        if (DataManager* data = DataManager::Ins()) data->SaveData();
        if (quitWhenDone) pf::App::Quit();
        return;
    }
    phase_ = Phase::Waiting;
}
