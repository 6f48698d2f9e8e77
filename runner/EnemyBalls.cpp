/*
 * Keeps an enemy ball's colour, pulse and motion in step with the player's score and the triggers
 * it meets. OnStart subscribes to the score event, then creates the path tween at a crawl; the
 * wake trigger raises its rate to 1 and EndRunning kills it. A score event runs through
 * OnPlayerGetScore to ChangeColor and Bounce, where `settle` holds the last state so that a
 * repeated one starts no pulse. The callbacks hold raw pointers, so OnDestroy has to end the
 * subscription and the tweens.
 */
#include "runner/EnemyBalls.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Path.h"
#include "platform/tween/Tween.h"
#include "runner/BallDisplayUI.h"
#include "runner/Feedback.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "data/GameData.h"
#include "platform/core/Log.h"

pf::AnimationCurve EnemyBalls::DefaultPulseCurve() {
    return pf::AnimationCurve({{0.f, 0.f, 0.f, 4.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, -4.f, 0.f}});
}

std::vector<pf::Vec3> EnemyBalls::GetPath() const {
    std::vector<pf::Vec3> points;
    points.reserve(cubeizerPointList.size() * 3);
    const auto world = [this](const pf::Vec3& p) { return pathFrame ? pathFrame->TransformPoint(p) : p; };
    for (const CubeizerPoint& w : cubeizerPointList) {
        points.push_back(world(w.endPoint));
        points.push_back(world(w.controlPointStart));
        points.push_back(world(w.controlPointEnd));
    }
    return points;
}

void EnemyBalls::OnEnable() { PlayAnim("Spin", true); }

void EnemyBalls::OnStart() {
    scoreSubscription_ = PlayerBalls::playerGetScore.Add([this](int score) { OnPlayerGetScore(score); });
    Score = initScore;
    if (ballDisplayUI) ballDisplayUI->UpdateScore(Score);
    UpdateSize(CalculateSize(Score), false);
    const int playerScore = PlayerCon::Data().playerScore;
    // The subscription brings later scores, so the current one is passed in by hand. Score must be
    // set by now, as the player's score is compared with it.
    OnPlayerGetScore(playerScore);
    settle = Score < playerScore;

    const std::vector<pf::Vec3> path = GetPath();
    if (path.empty()) return;  // a ball with no path stays where it is
    // A non-empty answer says why the points cannot form the path; the ball then stays put but
    // still reacts to scores.
    const std::string layout = pf::Path::CheckLayout(pf::PathType::CubicBezier, path.size());
    if (!layout.empty()) {
        pf::Log::Error("EnemyBalls: the path of the enemy ball at " + std::to_string(transform->Position().z) +
                       " cannot be run: " + layout);
        return;
    }
    // At the default speed of 1.6, the waiting rate of 0.0005 moves the ball about 0.0008 units a
    // second.
    curPath = pf::Tween::Path(transform, path, runSpeed, pf::PathType::CubicBezier, kPathResolution)
                  .SetSpeedBased()
                  .SetEase(pf::Ease::Linear)
                  .SetLookAhead(0.01f)
                  .SetTimeScale(kWaitingRate);
}

void EnemyBalls::OnTriggerEnter(pf::Collider* other) {
    if (isRunning || !other || !other->Owner()->CompareTag(kWakeTag)) return;
    isRunning = true;
    curPath.SetTimeScale(1.f);
}

void EnemyBalls::OnPlayerGetScore(int playerScore) {
    // Equal scores count as beatable: 5 against 5 is green.
    const bool beatable = playerScore >= Score;
    ChangeColor(beatable);
    Bounce(beatable);
}

void EnemyBalls::ChangeColor(bool beatable) {
    if (renderer) renderer->material = beatable ? greenMat : redMat;
}

void EnemyBalls::Bounce(bool beatable) {
    if (beatable == settle || !modelPivot) return;
    curUpsizeTween.Complete();
    settle = beatable;
    curBounceTween.Kill(true);
    // Read only after both tweens are ended: a scale caught in mid-pulse would become the size
    // this pulse returns to. The default curve peaks at half time, so a ball of scale 1 reaches
    // 1.24 after 0.19 s and is back at 1 after 0.38 s.
    rootScale = modelPivot->LocalScale().x;
    pf::Transform* pivot = modelPivot;
    const float from = rootScale;
    curBounceTween = pf::Tween::Float(from, from * kPulseScale, kPulseSeconds, [pivot](float v) { pivot->SetLocalScale(pf::Vec3(v)); })
                         .SetEase(bounceCurve)
                         .OnComplete([pivot, from] { pivot->SetLocalScale(pf::Vec3(from)); })
                         .SetTarget(Owner());
}

void EnemyBalls::EndRunning() { curPath.Kill(); }

void EnemyBalls::DelelteBall() {
    Feedback::PopOn(EffectType::EnemyBallCollected, transform->Position(), transform);
    Feedback::Sound(SoundType::EatEnemy);
    pf::Destroy(rootObject ? rootObject : Owner());
}

void EnemyBalls::OnDestroy() {
    Balls::OnDestroy();
    if (scoreSubscription_) PlayerBalls::playerGetScore.Remove(scoreSubscription_);
    scoreSubscription_ = 0;
    pf::Tween::KillTarget(transform);
    if (modelPivot && modelPivot != transform) pf::Tween::KillTarget(modelPivot);
    pf::Tween::KillTarget(Owner());
}
