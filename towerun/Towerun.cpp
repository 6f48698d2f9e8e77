/*
 * Keeps the stack as a list plus currentHeight, from which the resting heights of balls and
 * character follow. Collecting, low walls and falls from a raised road change one of the two and
 * call Reorder, which tweens everything to the new heights. Lava and pits instead lower the stack
 * a little in each fixed step, sharing duration, timeCounter and heightPerFrame, and call Reorder
 * on the way out. Running out of balls on the track leads to Lose, while the finish leads to
 * OnEnterBonusState and the cash-in.
 */
#include "towerun/Towerun.h"

#include "base/Timer.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/Tween.h"
#include "runner/Feedback.h"
#include "runner/Human.h"
#include "runner/PlainModels.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerInput.h"
#include "shell/UIManager.h"
#include "towerun/CameraManager.h"
#include "towerun/CanvasGameplayTowerun.h"
#include "towerun/LevelManagerTowerun.h"
#include "towerun/StackBall.h"
#include "towerun/TowerunRunningState.h"
#include "towerun/levels/TowerunGeometry.h"

#include <algorithm>

namespace {

using TowerunGeometry::kPitch;

void ReportCoins(int amount) {
    if (DataManager* data = DataManager::Ins()) data->ChangeMoneyFake(amount);
}

CanvasGameplayTowerun* Hud() {
    UIManager* ui = UIManager::Ins();
    return ui ? ui->GetUICanvas<CanvasGameplayTowerun>(UICanvasID::GameplayTowerun) : nullptr;
}

}  // namespace

float Towerun::BallHeight(int currentHeight, int count, int index) {
    // With currentHeight 2 and 3 balls, index 0 stands at 4 pitches, index 2 at 2, and the
    // character, one above the top ball, at 5.
    return float(currentHeight + (count - 1 - index)) * kPitch;
}

float Towerun::CharacterHeight(int currentHeight, int count) { return float(currentHeight + count) * kPitch; }

// --- set-up -------------------------------------------------------------------------------------

void Towerun::OnCreate() {
    if (Towerun* other = Instance.Get(); other && other != this)
        pf::Log::Error("Error: There are 2 instances of Towerun");
    // A second rider is only logged; the newest one takes over Instance.
    Instance = this;
    if (!cachedTransform) cachedTransform = GetTransform();
}

void Towerun::OnStart() {
    // Later balls get their roll in OnRiderCollectBall; a ball that is in the list from the
    // beginning gets it here.
    if (!stackBallList.empty() && stackBallList[0]) stackBallList[0]->SetRotate(0);
    CreateHuman();
}

void Towerun::CreateHuman() {
    const AssetHolder* assets = AssetHolder::Ins();
    const GameConfigSO* config = assets ? assets->gameConfigSO : nullptr;
    const ItemId id = PlayerCon::Data().curAplhabet;
    pf::GameObject* model = nullptr;
    if (config && config->riderBuilder) model = config->AlphabetTemplate(id)();
    if (!model) model = BuildPlainRider(config ? config->Alphabet(id) : nullptr);
    if (!model) return;
    model->GetTransform()->SetParent(cachedTransform, false);
    // One pitch is the resting height on a single ball with currentHeight 0. ChangeHuman
    // overwrites it with the height it saved.
    model->GetTransform()->SetLocalPosition({0.f, kPitch, 0.f});
    riderTransform = model->GetTransform();
    Human* rider = model->GetComponent<Human>();
    if (!rider) rider = model->AddComponent<Human>();
    human = rider;
    rider->PlayAnim("Run");
}

void Towerun::ChangeHuman() {
    // Read before the old model goes, so the new character appears at the height the old one had,
    // even in the middle of a move.
    const float y = riderTransform ? riderTransform->LocalPosition().y : kPitch;
    if (Human* old = human.Get()) {
        old->Owner()->SetActive(false);
        pf::Destroy(old->Owner());
    }
    human.Reset();
    // If CreateHuman ends without a model, later code then finds null here and not the transform
    // of the destroyed character.
    riderTransform = nullptr;
    CreateHuman();
    if (riderTransform) riderTransform->SetLocalPosition({0.f, y, 0.f});
}

// --- the stack ----------------------------------------------------------------------------------

void Towerun::Reorder(int distance, pf::Ease ease) {
    // The distance only sets the time, for instance 3 pitches take 0.6 seconds. The targets come
    // from currentHeight and the list, so both must be up to date before this call. A distance of
    // 0 places everything at once.
    const float seconds = float(distance) * kStepSecondsPerPitch;
    const int count = Count();
    for (int i = count - 1; i >= 0; --i)
        if (StackBall* ball = stackBallList[size_t(i)]) ball->MoveLocalY(BallHeight(currentHeight, count, i), seconds, ease);
    if (riderTransform) {
        // MoveLocalY ends a ball's older tween itself, but the character's must be ended here, or
        // two tweens would pull it to different heights.
        riderTween_.Kill();
        const float y = CharacterHeight(currentHeight, count);
        if (seconds <= 1e-4f) {
            pf::Vec3 p = riderTransform->LocalPosition();
            riderTransform->SetLocalPosition({p.x, y, p.z});
        } else {
            riderTween_ = pf::Tween::LocalMove(riderTransform, pf::Axis::Y, y, seconds).SetEase(ease);
        }
    }
    AdjustCamera();
}

void Towerun::AdjustCamera() {
    // Ended through its handle and not by target, so the endless turn that the finish starts on
    // the same transform goes on while the cash-in calls this. The new target is the middle of the
    // stack: 4 balls at currentHeight 2 give 2 + 2 = 4 pitches.
    cameraTargetTween.Kill();
    const int count = Count();
    if (cameraTarget)
        cameraTargetTween = pf::Tween::LocalMove(cameraTarget, pf::Axis::Y, (float(count) * 0.5f + float(currentHeight)) * kPitch,
                                                 kCameraSeconds)
                                .SetEase(pf::Ease::Linear);
    if (CameraManager* cam = CameraManager::Instance.Get()) cam->ChangeFieldOfView(count, currentHeight);
}

// Moves the sensor but not the balls or the character: the caller either runs Reorder afterwards
// or, on a raised road, needs no move.
void Towerun::ChangeHeight(int height) {
    currentHeight = height;
    if (sensorTransform) {
        pf::Vec3 p = sensorTransform->LocalPosition();
        sensorTransform->SetLocalPosition({p.x, float(currentHeight) * kPitch, p.z});
    }
}

void Towerun::SetActiveTrail(bool active) {
    if (trailObj) trailObj->SetActive(active);
    // Cleared when switching on as well as off, so the trail does not join the place where it
    // stopped to the place where it starts again.
    if (trailRenderer) trailRenderer->Clear();
}

void Towerun::AllStackBallStopRotate() {
    for (StackBall* ball : stackBallList)
        if (ball) ball->StopRotate();
}

// The parent goes first, so the local height that MoveLocalYAmount starts from is the world height
// and the rider no longer carries the ball along. That call also ends a restack tween still
// running on the ball. The callback holds a Ref because the ball may be gone before the sinking
// ends.
void Towerun::SinkAway(StackBall* ball) {
    if (!ball) return;
    ball->cachedTransform->SetParent(nullptr, true);  // stays where it was, in the world
    ball->StopRotate();
    const pf::Ref<StackBall> ref(ball);
    ball->MoveLocalYAmount(-kSinkDistance, kSinkSeconds, [ref] {
        if (StackBall* b = ref.Get()) b->DestroySelf();
    });
}

// Shifts from the present heights without tweens. Balls marked in fallingBallList are still in
// stackBallList, so they go down with the rest; Reorder later restores exact heights.
void Towerun::LowerStack(float amount) {
    for (StackBall* ball : stackBallList)
        if (ball) ball->DecreaseLocalY(amount);
    if (riderTransform) {
        pf::Vec3 p = riderTransform->LocalPosition();
        riderTransform->SetLocalPosition({p.x, p.y - amount, p.z});
    }
}

// --- collecting ---------------------------------------------------------------------------------

void Towerun::OnRiderCollectBall(StackBall* ball) {
    if (!ball || isLost) return;
    // The newcomer takes the bottom slot at currentHeight, and Reorder then lifts the balls
    // already there by one pitch.
    ball->SetParent(cachedTransform, currentHeight);
    // Must come before push_back: Count() is then the index this ball is about to get, which gives
    // neighbours opposite rolls.
    ball->SetRotate(Count());
    stackBallList.push_back(ball);
    Reorder(1, pf::Ease::Linear);
}

void Towerun::StartCollectIceBall(int amount) { StartRoutine(CollectIceBallRoutine(amount)); }

pf::Routine Towerun::CollectIceBallRoutine(int amount) {
    for (int i = 0; i < amount; ++i) {
        // The first ball comes at once, so 5 balls take 0.4 seconds. The run may be lost during
        // the wait, hence the check after it.
        if (i > 0) co_await pf::WaitSeconds(kIceBallInterval);
        if (isLost) co_return;
        StackBall* ball = StackBall::Create(cachedTransform, /*collected=*/true);
        if (!ball) co_return;
        OnRiderCollectBall(ball);
        // These balls never pass through the pick-up trigger, which pays for loose ones, so their
        // coin is reported here.
        ReportCoins(1);
    }
}

// --- walls and raised roads ---------------------------------------------------------------------

void Towerun::OnRiderCollideWithWall(int lostAmount, int /*wallHeight*/, bool isHighRoad) {
    if (isJumping || isLost || lostAmount <= 0) return;
    // One ball must remain to stand on: with 5 balls a wall of 4 leaves one, a wall of 5 ends the
    // run. On a loss the list is left as it is.
    if (lostAmount >= Count()) {
        Lose();
        return;
    }
    for (int i = 0; i < lostAmount; ++i) {
        StackBall* bottom = stackBallList.back();
        stackBallList.pop_back();
        if (!bottom) continue;
        bottom->cachedTransform->SetParent(nullptr, true);  // stays standing at the wall
        bottom->StopRotate();
    }
    if (isHighRoad) {
        // The road rises by as many pitches as balls were lost, so the others already stand at
        // their resting heights and Reorder is not needed. From 5 balls at height 0, losing 2
        // leaves the top ball at 2 + 2 = 4 pitches, as before. Only the sensor and the camera have
        // to follow.
        ChangeHeight(currentHeight + lostAmount);
        if (trailRenderer) trailRenderer->Clear();
        AdjustCamera();
        return;
    }
    Reorder(lostAmount, pf::Ease::InQuart);
    SetActiveTrail(false);
    const pf::Ref<Towerun> self(this);
    // The delay equals the time Reorder takes, 0.4 seconds for 2 balls, so the trail and the
    // landing sound come when the stack is down.
    Timer::Schedule(this, float(lostAmount) * kStepSecondsPerPitch, [self] {
        if (Towerun* t = self.Get()) {
            t->SetActiveTrail(true);
            Feedback::Sound(SoundType::Landing);
        }
    });
}

void Towerun::FallOffHighRoad(int fallHeight) {
    // While this is set, walls, lava and pits are ignored. The timer clears it when the Reorder
    // below has run its time.
    isJumping = true;
    ChangeHeight(currentHeight - fallHeight);
    Reorder(fallHeight, pf::Ease::InQuart);
    SetActiveTrail(false);
    const pf::Ref<Towerun> self(this);
    Timer::Schedule(this, float(fallHeight) * kStepSecondsPerPitch, [self] {
        if (Towerun* t = self.Get()) {
            t->isJumping = false;
            t->SetActiveTrail(true);
        }
    });
}

void Towerun::Jump(int height) {
    isJumping = true;
    const pf::Ref<Towerun> self(this);
    // The jump ends at the local position it starts from, so the rider object goes up and comes
    // down in place. Balls and character are its children, and their local heights are not
    // changed. The height sets the power, while the time in the air stays the same.
    pf::Tween::LocalJump(cachedTransform, cachedTransform->LocalPosition(), float(height) * TowerunGeometry::kJumpPowerPerHeight, 1,
                         TowerunGeometry::kJumpSeconds)
        .SetEase(pf::Ease::Linear)
        .OnComplete([self] {
            if (Towerun* t = self.Get()) t->isJumping = false;
        });
}

// --- lava ---------------------------------------------------------------------------------------

void Towerun::StartMelting(float meltDuration) {
    // A duration of about zero is refused because the height step below divides by it.
    if (isJumping || isLost || meltDuration <= 1e-4f) return;
    isMelting = true;
    duration = timeCounter = meltDuration;
    // One pitch is spread over the fixed steps of one duration: 0.5 seconds at a step of 0.02 is
    // 25 steps of 1/25 pitch each.
    heightPerFrame = kPitch / (meltDuration / pf::Time().fixedDeltaTime);
    SetActiveTrail(false);
    Feedback::Sound(SoundType::Burn);
}

void Towerun::Melting() {
    timeCounter -= pf::Time().fixedDeltaTime;
    if (timeCounter < 0.f) {
        timeCounter = duration;
        // By now the stack has sunk about one pitch, so the next ball is where the melted one was,
        // and no Reorder is needed between balls.
        ABallMelted();
        if (isLost) return;
        Feedback::Sound(SoundType::Burn);
    }
    LowerStack(heightPerFrame);
}

void Towerun::ABallMelted() {
    if (stackBallList.empty()) return;
    StackBall* bottom = stackBallList.back();
    stackBallList.pop_back();
    // A ball counted as fallen into a pit at the same time leaves that count too.
    std::erase(fallingBallList, bottom);
    SinkAway(bottom);
    // Losing the last ball ends the run, so callers check isLost before they move the stack again.
    if (stackBallList.empty()) Lose();
}

void Towerun::StopMelting() {
    if (isJumping || isLost || !isMelting) return;
    isMelting = false;
    // The timer counts down, so less than half left means the bottom ball is more than half melted
    // and goes too. With a duration of 0.5 and 0.2 left it is lost; with 0.3 left it stays, and
    // Reorder lifts the stack back up.
    if (timeCounter < duration * 0.5f) ABallMelted();
    if (isLost) return;
    Reorder(1, pf::Ease::Linear);
    SetActiveTrail(true);
}

// --- pits ---------------------------------------------------------------------------------------

void Towerun::StartFallingDown(float fallDuration) {
    if (isJumping || isLost || fallDuration <= 1e-4f) return;
    isFalling = true;
    duration = timeCounter = fallDuration;
    heightPerFrame = kPitch / (fallDuration / pf::Time().fixedDeltaTime);
    fallingBallList.clear();
    // A pit takes its first ball on entry, unlike lava, which takes one only after a full
    // duration. A rider on a single ball therefore loses at once.
    ABallFell();
    if (isLost) return;
    SetActiveTrail(false);
}

void Towerun::Falling() {
    timeCounter -= pf::Time().fixedDeltaTime;
    if (timeCounter < 0.f) {
        timeCounter = duration;
        ABallFell();
        if (isLost) return;
    }
    LowerStack(heightPerFrame);
}

void Towerun::ABallFell() {
    // Fallen balls are only marked and stay in stackBallList until ClimbUp, so the next one is
    // counted up from the bottom past those marked: with 5 balls and 2 marked it is index 2.
    const int index = Count() - 1 - int(fallingBallList.size());
    if (index >= 0) fallingBallList.push_back(stackBallList[size_t(index)]);
    // The run is lost once as many balls are marked as the stack holds; with 5 balls that is four
    // durations after entry.
    if (int(fallingBallList.size()) >= Count()) Lose();
}

void Towerun::ClimbUp() {
    if (isJumping || isLost || !isFalling) return;
    isFalling = false;
    // More than half of the current duration has passed, so one more ball counts as fallen. With a
    // duration of 0.5, leaving after 0.2 seconds costs the one ball taken on entry, leaving after
    // 0.3 costs two.
    if (timeCounter < duration * 0.5f) {
        ABallFell();
        if (isLost) return;
    }
    for (StackBall* ball : fallingBallList) {
        // The marked balls leave the stack only now, and this has to happen before Reorder, which
        // works out its heights from the shorter list.
        std::erase(stackBallList, ball);
        SinkAway(ball);
    }
    fallingBallList.clear();
    Reorder(1, pf::Ease::Linear);
    SetActiveTrail(true);
}

void Towerun::OnFixedUpdate() {
    // Melting first: when both empty the stack in one step, the loss is the lava's.
    if (isMelting) Melting();
    if (isFalling && !isLost) Falling();
}

// --- the end of the run -------------------------------------------------------------------------

void Towerun::Lose() {
    if (isLost) return;  // several pieces may empty the stack in the same step; one loss
    isLost = true;
    Feedback::Sound(SoundType::Crash);
    PlayerInput::isInputLock = true;
    PlayerInput::moveDist = 0.f;
    isMelting = false;
    isFalling = false;
    if (PlayerCon* player = PlayerCon::Ins())
        if (auto* running = dynamic_cast<TowerunRunningState*>(player->runningStateTowerun.get())) running->Lose();
    // With the sensor object off, the track pieces have nothing left to touch.
    if (sensorTransform) sensorTransform->Owner()->SetActive(false);
    if (Human* rider = human.Get()) rider->PlayAnim("Idle");
    AllStackBallStopRotate();
    Timer::Schedule(this, kLoseScreenDelay, [] {
        if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::LoseTowerun);
    });
}

void Towerun::OnEnterBonusState() {
    if (CameraManager* cam = CameraManager::Instance.Get()) cam->DecreaseFollowVCHorizontalDamping();
    const LevelManagerTowerun* levels = LevelManagerTowerun::Instance.Get();
    // Without a level manager the rider's own position serves as the centre.
    const pf::Vec3 centre = levels ? levels->EndCenterPosition() : cachedTransform->Position();
    PlayerCon* player = PlayerCon::Ins();
    if (player && player->playerBall)
        pf::Tween::Move(player->playerBall->GetTransform(), {centre.x, kEndBallHeight, centre.z}, 1.f);
    if (!cameraTarget) return;
    const pf::Ref<Towerun> self(this);
    // The sound, the dance, the fireworks and the cash-in all start when this one-second move
    // completes, so they depend on cameraTarget being set.
    pf::Tween::Move(cameraTarget, {centre.x, cameraTarget->Position().y, centre.z}, 1.f).OnComplete([self] {
        Towerun* t = self.Get();
        if (!t) return;
        Feedback::Sound(SoundType::Winning);
        if (Human* rider = t->human.Get()) rider->PlayAnim("Dance");
        // Must come before the cash-in, because DestroySelf hides a ball without ending its roll.
        t->AllStackBallStopRotate();
        if (LevelManagerTowerun* lm = LevelManagerTowerun::Instance.Get()) lm->ActivateFirework();
        t->StartRoutine(t->CollectingBallRoutine());
        // Each loop adds another full turn to the last, so the camera target keeps circling in one
        // direction, 20 seconds a round.
        pf::Tween::LocalRotate(t->cameraTarget, pf::Vec3(0.f, -360.f, 0.f), kCircleSeconds, pf::RotateMode::Add)
            .SetEase(pf::Ease::Linear)
            .SetLoops(-1, pf::LoopType::Incremental);
    });
}

pf::Routine Towerun::CollectingBallRoutine() {
    int k = 0;
    while (!stackBallList.empty()) {
        co_await pf::WaitSeconds(kCashInterval);
        // The list is checked again because it may have changed during the wait.
        if (stackBallList.empty()) break;
        ++k;
        // The k-th ball pays k coins, so a stack of 4 brings 1 + 2 + 3 + 4 = 10.
        ReportCoins(k);
        if (CanvasGameplayTowerun* hud = Hud()) hud->SpawnBonus(k);
        StackBall* bottom = stackBallList.back();
        if (!collectBallFxes.empty()) {
            // The remainder goes round the effects in turn; with 3 of them the order is 1, 2, 0.
            pf::ParticleSystem* fx = collectBallFxes[size_t(k) % collectBallFxes.size()];
            if (fx && bottom) {
                fx->startColorA = fx->startColorB = bottom->MainColor();
                fx->Play();
            }
        }
        if (bottom) bottom->DestroySelf();
        stackBallList.pop_back();
        if (!smokeFxes.empty())
            if (pf::ParticleSystem* smoke = smokeFxes[size_t(k) % smokeFxes.size()]) smoke->Play();
        // Called after pop_back, so the balls left come down one pitch into the gap and the camera
        // follows the shorter stack.
        Reorder(1, pf::Ease::Linear);
    }
    Timer::Schedule(this, kEndScreenDelay, [] {
        if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::EndGameTowerun);
    });
}
