#pragma once
// A main scene cut down to its level side: engine with the headless backend, tweens and physics, a
// settings store in a temporary folder, the asset holder with the shipped level list and the track
// piece templates, the data manager and the level manager.
#include "tests/common/TempFolder.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/GameData.h"
#include "data/Prefs.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "runner/LevelManager.h"
#include "runner/LevelRig.h"
#include "runner/MapInstance.h"
#include "runner/MapObject.h"
#include "runner/maps/MapLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace leveltest {

inline std::string ContentDir() { return std::string(NUMROLL_SOURCE_DIR) + "/content"; }
inline std::string MapsDir() { return ContentDir() + "/levels/main"; }

using TempDir = testutil::TempFolder;

// The shipped content, read once for the whole test program.
inline LevelContent& Shipped() {
    static LevelContent content = [] {
        LevelContent c;
        std::string error;
        if (!c.Load(ContentDir(), error)) throw std::runtime_error(error);
        return c;
    }();
    return content;
}

inline const MapListResult& ShippedRecords() {
    static const MapListResult list = LoadMapList(MapsDir());
    return list;
}

// A level list of `count` maps that build an empty map each (for the map choice rules).
inline LevelStorageSO EmptyMaps(int count) {
    LevelStorageSO storage;
    for (int i = 0; i < count; ++i)
        storage.levelList.push_back([i] {
            return pf::GameObject::Create("Map " + std::to_string(i))->AddComponent<MapInstance>();
        });
    return storage;
}

class Levels : public ::testing::Test {
protected:
    TempDir folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::TweenSystem tweens;
    pf::PhysicsWorld physics;
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>(pf::Store::Open(folder.File("settings.db")));
    AssetHolder* holder = nullptr;
    LevelManager* manager = nullptr;

    Levels() {
        engine.AddSystem(&tweens);
        engine.AddSystem(&physics);
    }

    // The managers; `storage` replaces the shipped level list.
    void BuildScene(LevelStorageSO* storage = nullptr) {
        pf::BuildScope scope;
        holder = pf::GameObject::Create("AssetHolder")->AddComponent<AssetHolder>();
        holder->levelStorage = storage ? storage : &Shipped().levelStorage;
        holder->mapObjectSO = &Shipped().mapObjectSO;
        pf::GameObject::Create("DataManager")->AddComponent<DataManager>();
        manager = pf::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    }

    GameData& Data() { return DataManager::Ins()->gameData; }

    // Loads map `index` as the saved current map.
    MapInstance* Load(int index) {
        Data().curLevelPrefabs = index;
        manager->ReloadMap();
        backend.Step();
        return manager->CurMap;
    }
};

}  // namespace leveltest
