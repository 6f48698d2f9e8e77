#pragma once
// The Towerun scene's level manager: builds the level of the saved Towerun index (levels repeat in
// order once all are played), gives the rider its road, counts every coin reported in the scene
// and fires the fireworks at the finish.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

#include <vector>

namespace pf {
class ParticleSystem;
}
class MapInstance;
class DataManager;
struct LevelStorageSO;

class LevelManagerTowerun : public pf::Behaviour {
public:
    static constexpr float kFireworkInterval = 0.35f;

    static inline pf::Ref<LevelManagerTowerun> Instance;

    pf::Transform* endTransform = nullptr;      // the finish area, moved to the level's last road point
    pf::Transform* endCenterPoint = nullptr;    // centre of the finish platform
    std::vector<pf::ParticleSystem*> fireworkFXArray;  // at least four
    pf::Transform* cachedTransform = nullptr;
    const LevelStorageSO* towerunLevels = nullptr;
    MapInstance* currentLevel = nullptr;
    int EarnedMoney = 0;

    // The level list from the asset holder.
    void Init();
    // Builds level towerun_LevelIndex mod the number of levels under this manager. With no level
    // stored, logs the content error and builds nothing.
    void SpawnCurrentLevel();
    // The level's bezier path, or its road path from those indices.
    std::vector<pf::Vec3> GetCurrentLevelPath(int roadIndex, int pointIndex) const;
    MapInstance* CurrentLevel() const { return currentLevel; }
    pf::Vec3 EndCenterPosition() const;
    void ActivateFirework();
    void OnCollectMoney(int amount);

    // Which level a saved index builds among `count` (-1 when there is none).
    static int LevelFor(int towerunLevelIndex, int count);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

private:
    pf::Routine FireworkRoutine();
    pf::Ref<DataManager> subscribedTo_;
    int subscription_ = 0;
    bool fireworks_ = false;
};
