#pragma once
// A numbered enemy ball on the map. It waits on its own path until the player's enemy-waking
// trigger touches it, then rolls along it. It is green while the player's score is at least its
// own (the player eats it) and red otherwise (it costs the player 3 points and a knock-back), with
// a short pulse whenever that changes. An enemy-ball gate shrinks it away.
#include "runner/Balls.h"
#include "runner/maps/MapRecord.h"
#include "platform/tween/AnimationCurve.h"

#include <memory>
#include <vector>

class EnemyBalls : public Balls {
public:
    static constexpr float kWaitingRate = 0.0005f;  // path rate while waiting: practically still
    static constexpr float kPulseScale = 1.24f;
    static constexpr float kPulseSeconds = 0.38f;
    static constexpr int kPathResolution = 10;
    static constexpr const char* kWakeTag = "Trigger Enemy";

    float runSpeed = 1.6f;
    int initScore = 5;
    bool isRunning = false;
    pf::AnimationCurve bounceCurve = DefaultPulseCurve();
    pf::TweenHandle curBounceTween;
    bool settle = false;
    float rootScale = 0.f;
    std::shared_ptr<pf::Material> greenMat, redMat;
    // The path's waypoints, in the frame of `pathFrame` (the map); world positions when unset.
    std::vector<CubeizerPoint> cubeizerPointList;
    const pf::Transform* pathFrame = nullptr;
    pf::TweenHandle curPath;
    bool isShrinking = false;  // an enemy-ball gate has it

    bool IsEnemyBall() const override { return true; }
    void DelelteBall() override;

    void OnPlayerGetScore(int playerScore);
    void ChangeColor(bool beatable);
    void Bounce(bool beatable);
    void EndRunning();
    // World control points: endPoint, controlPointStart, controlPointEnd of each waypoint.
    std::vector<pf::Vec3> GetPath() const;

    // Up to 1 and back to 0: the pulse's shape.
    static pf::AnimationCurve DefaultPulseCurve();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(pf::Collider* other) override;

private:
    int scoreSubscription_ = 0;
};
