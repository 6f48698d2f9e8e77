#pragma once
// Builds the two newer endings: the checkpoint road (40 numbered balls, Checkpoint.h) and the
// kick-ball stretch (jump pad, a road of running creatures, the chest). One instance per scene;
// a second one logs and takes over. Its child objects come from BuildNewEnding (EndingModels.h).
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <vector>

namespace pf {
class MeshRenderer;
class ParticleSystem;
}
class ChestEnd;
class JumpPadNewEnd2;
class PoorCreature;

class NewEnding : public pf::Behaviour {
public:
    static constexpr float kSmallRoadStep = 4.f;
    static constexpr float kCheckpointStep = 2.5f;
    static constexpr float kCheckpointStart = 4.f;
    static constexpr float kRoadStep = 8.f;
    static constexpr float kLandAhead = 3.f;
    static constexpr int kCreatureFreeRoads = 7;  // the last pieces of road have no creatures
    static constexpr float kCreatureStart = 24.f;
    static constexpr int kUpdateScore = 50;
    static constexpr float kFireworkSeconds = 4.f;  // how long the fireworks go on bursting
    // The chest camera's picture, and where it stands: chest-local, ahead of the chest's mouth.
    static constexpr int kChestViewWidth = 320, kChestViewHeight = 200;
    static inline const pf::Vec3 kChestCamOffset{0.f, 5.5f, -13.f};
    static inline const pf::Vec3 kChestCamLookAt{0.f, 1.f, 0.f};

    pf::GameObject* end1 = nullptr;                 // objects of the checkpoint road
    pf::Transform* bestDistanceTransform = nullptr;  // the checkpoint road's best-distance marker
    pf::Transform* enemyBallEndPoint = nullptr;
    std::vector<pf::ParticleSystem*> fireworks;
    pf::GameObject* cameraRederChestObj = nullptr;  // its Camera draws into a render texture
    pf::MeshRenderer* chestScreen = nullptr;         // the launch gate's screen showing that texture
    pf::Transform* shootBallGateTransform = nullptr;
    pf::Transform* jumpPadTransform = nullptr;
    JumpPadNewEnd2* jumpPad = nullptr;
    int length = 0;
    pf::Transform* cachedTransform = nullptr;
    ChestEnd* chest = nullptr;
    std::vector<PoorCreature*> poorCreatureList;
    int KillPoorCreatureMoney = 0;
    pf::Vec3 EndPosition{0.f};
    pf::Vec3 LandPosition{0.f};
    std::vector<pf::Vec3> EndPath;

    static NewEnding* Instance();

    void GenerateEndingEnemyBall(int amount, pf::Transform* start, pf::Transform* end);
    void GenerateEndingKickBall(float distance, int roadLength, pf::Transform* start, pf::Transform* end,
                                pf::Transform* lastRoadPoint);
    void SpawnCreature();
    void ActivateCreature();
    void PlayFirework();
    void OpenChest();
    void TurnOffChestCam();
    void SetBestDistancePosition(const pf::Vec3& position);
    void TriggerPad();
    void UpdatePlayerScore();

    // Small road pieces of a checkpoint road of `amount` balls: ⌈amount × 2.5 × 0.25⌉ + 2.
    static int SmallRoadCount(int amount);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Place(pf::Transform* start, pf::Transform* end);
    void AimChestCam();
    std::vector<pf::Ref<pf::GameObject>> built_;
};
