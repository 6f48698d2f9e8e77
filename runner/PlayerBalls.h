#pragma once
// The player's ball: it carries the run's score, reacts to enemy balls, orbs and tri-path markers
// it touches, tells listeners about every score change and about a zero score, shows the booster
// and speed-up particles, and plays the jump, fall, bump, bounce and death that track pieces and
// endings ask for.
#include "platform/tween/AnimationCurve.h"
#include "runner/Balls.h"
#include "base/Action.h"
#include "base/Enums.h"

#include <functional>

namespace pf {
class ParticleSystem;
class Rigidbody;
}  // namespace pf

class PlayerBalls : public Balls {
public:
    static constexpr int kEnemyHitCost = 3;
    static constexpr float kBumpHeight = 0.2f;
    static constexpr float kBounceHeight = 3.2f;
    static constexpr float kBounceSeconds = 0.5f;
    static constexpr float kBounceBack = 3.8f;

    // Every score change, with the new score.
    static inline Action<int> playerGetScore;
    // A score change that left the score at 0 (also a change of 0 at 0).
    static inline Action<> playerZeroScore;

    pf::Rigidbody* rigidbody = nullptr;      // driven by physics on the start path only
    pf::Collider* playerCollider = nullptr;  // the current skin model's collider (ResetModel)
    pf::Ref<Balls> hitBall;                  // the enemy ball of the last ball contact
    pf::AnimationCurve bounceCurve = DefaultBounceCurve();
    pf::AnimationCurve sizeUpCurve = pf::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);  // score / 250 → size share
    pf::ParticleSystem* boosterPart = nullptr;
    pf::ParticleSystem* speedupPart = nullptr;
    // Shows the text of a score change over the ball (the pop text displayer above it).
    std::function<void(int change)> popTextDisplayer;
    int plusInitScore = 0;  // extra starting score bought for this run: 0 or 100
    bool isBumped = false;
    PlayerBallEffectBonus curEffect = PlayerBallEffectBonus::Normal;

    // 1.3 + 0.9 × sizeUpCurve(score / 250).
    float CalculateSize(int score) const override;
    void UpdateScore(int change) override;
    // The run's starting score: the saved upgrade plus the bought extra.
    int StartScore() const;

    // The start-of-level set-up; runs when the ball starts.
    void Reset();
    void MakeBallKnockBack();
    void MakeBallSpeedUp(float duration);
    void MakeBallJump(float destHeight, float jumpForce, float jumpTime);
    void MakeBallFall(float fallTime, float fallHeight);
    void MakeBallBump(bool up);
    void MakeBallBounce();
    void MakeBallDeath();
    void SetBallEffect(PlayerBallEffectBonus effect);
    void SetBallSpeedUPeffect(bool on);

    // Up 3.2 and back within 0.5 s.
    static pf::AnimationCurve DefaultBounceCurve();

protected:
    void OnStart() override;
    void OnTriggerEnter(pf::Collider* other) override;
    void OnSizeApplied(float size) override;

private:
    void CollectOrb(pf::Collider* orb, int change, EffectType effect);
    void HitEnemyBall(pf::Collider* other);
};
