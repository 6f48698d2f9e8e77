#pragma once
// A numbered ball on the road of the checkpoint ending. Forty stand in a row, each with a level
// (the score the player's ball must beat) and a money multiplier. The ball knocks out every one
// smaller than itself and stops at the first that is not; the last one knocked out sets the
// level's money.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/Template.h"

#include <string>
#include <vector>

namespace pf {
class BoxCollider;
class Material;
class WorldText;
}  // namespace pf

class Checkpoint : public pf::Behaviour {
public:
    static constexpr int kCount = 40;
    static constexpr int kLastOrder = kCount - 1;
    static constexpr float kBaseMoney = 25.f;
    static constexpr int kScoreGain = 2;
    static constexpr float kSizeFactor = 1.5f;

    // Editor values.
    std::shared_ptr<pf::Material> blueMaterial, redMaterial;  // not used by the game
    pf::WorldText* ballLevelTMP = nullptr;
    pf::Transform* ballTransform = nullptr;       // flies off when knocked out
    pf::Transform* ballModelTransform = nullptr;  // where the hit effect appears
    pf::GameObject* ballCanvasObj = nullptr;
    pf::Vec4 red{1.f, 0.3f, 0.35f, 1.f}, blue{0.35f, 0.7f, 1.f, 1.f};
    pf::GameObject* blueCircle = nullptr;
    pf::GameObject* redCircle = nullptr;
    pf::Template<pf::GameObject> hitEffect;
    std::vector<pf::GameObject*> ballObjs;   // alternative looks; one is shown
    std::vector<pf::WorldText*> bonusTMPs;

    // Set by code.
    int order = 0;
    pf::Transform* cachedTransform = nullptr;
    pf::BoxCollider* boxCollider = nullptr;

    int BallLevel() const { return ballLevel_; }
    void SetBallLevel(int level);
    float Bonus() const { return bonus_; }
    void SetBonus(float bonus);

    void OnSpawn(int spawnOrder, const pf::Vec4& topColor, const pf::Vec4& bottomColor);
    void SetLocalPosition(const pf::Vec3& position);
    void OnPlayerGetScore(int score);

    static float BonusFor(int order) { return float(order) * 0.1f + 1.f; }
    static int LevelFor(int order) { return order * 10 + 10; }
    // ⌊multiplier × 25⌋.
    static int MoneyFor(float bonus);
    // "X" and the multiplier with one or two decimals: X1.0, X1.1, X4.9, X1.25.
    static std::string BonusText(float bonus);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(pf::Collider* other) override;

private:
    void BallFallingOut();
    void Unsubscribe();

    int ballLevel_ = 0;
    float bonus_ = 1.f;
    int subscription_ = 0;
};
