#pragma once
// The player's fighter: walks the way the finger drags (sliding along the arena's walls), throws
// on release, and runs the tutorial hint of its first match.
#include "snowbrawl/Character.h"

#include <cstdint>

class Player : public Character {
public:
    static constexpr float kTutorialDelay = 3.f;  // seconds of play before the hint shows
    static constexpr float kWallCastRadius = 1.f;

    uint32_t borderLm = 0;
    bool isStartTutorial = false;
    float timeCounter = 0.f;

    void SetScore(int value) override;
    void Init(int characterId) override;
    void SpawnBall() override;
    void HumanDown(Character* other) override;
    void SnowBallBroken(Character* other) override;
    // The rider model again, from the saved choice (the character shop's exit).
    void ChangeHuman();
    bool IsPlayerCharacter() const override { return true; }

protected:
    void OnUpdate() override;

private:
    // The way to walk this frame after sliding along walls; false when every way is blocked.
    bool WalkDirection(const pf::Vec3& move, float distance, pf::Vec3& chosen) const;
    void AfterKnockDown();
    void ShowTutorial(bool show);
};
