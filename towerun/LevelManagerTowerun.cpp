/*
 * Picks and builds the scene's level, then answers questions about its road and finish. Init has
 * to run before SpawnCurrentLevel, which reads the list stored there and sets currentLevel for the
 * path queries. Earnings run separately: OnStart subscribes to the data manager's money event,
 * OnCollectMoney adds up the amounts, and OnDisable unsubscribes.
 */
#include "towerun/LevelManagerTowerun.h"

#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "runner/MapInstance.h"

#include <array>

void LevelManagerTowerun::OnCreate() {
    if (LevelManagerTowerun* other = Instance.Get(); other && other != this)
        pf::Log::Error("Error: There are 2 instances of LevelManagerTowerun !!?");
    // A second manager is logged but still takes over as Instance.
    Instance = this;
    cachedTransform = GetTransform();
}

void LevelManagerTowerun::OnStart() {
    DataManager* data = DataManager::Ins();
    if (!data) return;
    subscribedTo_ = data;
    const pf::Ref<LevelManagerTowerun> self(this);
    subscription_ = data->OnMoneyChange.Add([self](int amount) {
        if (LevelManagerTowerun* m = self.Get()) m->OnCollectMoney(amount);
    });
}

void LevelManagerTowerun::OnDisable() {
    // Removes from the remembered manager, the one that issued this id. An id of 0 means not
    // subscribed, so disabling twice does nothing more.
    if (DataManager* data = subscribedTo_.Get(); data && subscription_) data->OnMoneyChange.Remove(subscription_);
    subscription_ = 0;
    subscribedTo_.Reset();
}

void LevelManagerTowerun::OnCollectMoney(int amount) { EarnedMoney += amount; }

void LevelManagerTowerun::Init() {
    const AssetHolder* assets = AssetHolder::Ins();
    towerunLevels = assets ? assets->levelStorageTowerun : nullptr;
}

// With 5 levels, index 7 gives 2. In C++ -1 % 5 is -1, so a negative result is shifted up by
// count, here to 4. The first test also prevents a division by zero.
int LevelManagerTowerun::LevelFor(int towerunLevelIndex, int count) {
    if (count <= 0) return -1;
    const int index = towerunLevelIndex % count;
    return index < 0 ? index + count : index;
}

void LevelManagerTowerun::SpawnCurrentLevel() {
    const int count = towerunLevels ? int(towerunLevels->levelList.size()) : 0;
    const DataManager* data = DataManager::Ins();
    const int index = LevelFor(data ? data->gameData.towerun_LevelIndex : 0, count);
    if (index < 0) {
        // Start-up refuses an empty level folder; a scene built without levels says so here.
        pf::Log::Error("LevelManagerTowerun: no Towerun level is stored (levelStorageTowerun is empty)");
        return;
    }
    MapInstance* level = pf::Instantiate(towerunLevels->levelList[size_t(index)]);
    if (!level) {
        pf::Log::Error("LevelManagerTowerun: Towerun level " + std::to_string(index) + " could not be built");
        return;
    }
    // Parented before lastRoadPos is read, because a new parent can change the level's world
    // position and the finish must land on the final one.
    level->GetTransform()->SetParent(cachedTransform, false);
    currentLevel = level;
    if (endTransform && level->lastRoadPos) endTransform->SetPosition(level->lastRoadPos->Position());
}

// Gives an empty path before a level is built; a bezier level ignores both indices.
std::vector<pf::Vec3> LevelManagerTowerun::GetCurrentLevelPath(int roadIndex, int pointIndex) const {
    if (!currentLevel) return {};
    return currentLevel->isBeizerPath ? currentLevel->GetBeizerPath() : currentLevel->GetPath(roadIndex, pointIndex);
}

pf::Vec3 LevelManagerTowerun::EndCenterPosition() const {
    if (endCenterPoint) return endCenterPoint->Position();
    return endTransform ? endTransform->Position() : pf::Vec3(0.f);
}

void LevelManagerTowerun::ActivateFirework() {
    // The routine has no end, so a second call would add another overlapping show.
    if (fireworks_) return;
    fireworks_ = true;
    StartRoutine(FireworkRoutine());
}

pf::Routine LevelManagerTowerun::FireworkRoutine() {
    static constexpr std::array<std::array<int, 2>, 4> kPairs{{{0, 2}, {1, 3}, {0, 1}, {2, 3}}};
    // Fires pairs 0+2, 1+3, 0+1 and 2+3, then repeats, one round taking about 4 × 0.35 = 1.4 s.
    // Missing or null effects are skipped.
    for (size_t turn = 0;; turn = (turn + 1) % kPairs.size()) {
        for (int i : kPairs[turn])
            if (size_t(i) < fireworkFXArray.size() && fireworkFXArray[size_t(i)]) fireworkFXArray[size_t(i)]->Play();
        co_await pf::WaitSeconds(kFireworkInterval);
    }
}
