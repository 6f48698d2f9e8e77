/*
 * Loads the level content as one all-or-nothing step, then makes the scene objects that use it.
 * Load fills a local record and moves it into the members after the last step that can fail.
 * BuildLevelManager puts plain pointers to that content into the asset holder, so the content has
 * to outlive the holder's use of it.
 */
#include "runner/LevelRig.h"

#include "data/AssetHolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "runner/LevelManager.h"
#include "runner/MapBuilder.h"
#include "runner/MapObjectTemplates.h"
#include "runner/TrackLook.h"

#include <filesystem>

bool LevelContent::Load(const std::string& contentDir, std::string& error) {
    namespace fs = std::filesystem;
    auto loadedLook = std::make_shared<TrackLook>();
    if (!loadedLook->LoadFile((fs::path(contentDir) / TrackLook::kFileName).string(), error)) return false;
    LevelContent loaded;
    loaded.look = loadedLook;
    loaded.mapObjectSO = BuildMapObjectSO();
    // The maps' templates read the piece templates of this record wherever it ends up.
    MapBuildSettings settings;
    // settings.mapObjectSO stays null on purpose: a pointer to loaded.mapObjectSO would dangle
    // after the move below, so maps ask the asset holder when they are built.
    settings.look = loadedLook;
    if (!LoadLevelStorage(fs::path(contentDir) / kLevelsDir, settings, loaded.levelStorage, error)) return false;
    look = std::move(loaded.look);
    mapObjectSO = std::move(loaded.mapObjectSO);
    levelStorage = std::move(loaded.levelStorage);
    return true;
}

LevelManager* BuildLevelManager(LevelContent& content) {
    AssetHolder* holder = AssetHolder::Ins();
    if (!holder) {
        pf::Log::Error("LevelManager: build the AssetHolder first");
        return nullptr;
    }
    // Filled before the LevelManager is made, which takes its level list from the holder. Records
    // the holder already has are kept.
    if (!holder->levelStorage) holder->levelStorage = &content.levelStorage;
    if (!holder->mapObjectSO) holder->mapObjectSO = &content.mapObjectSO;
    pf::BuildScope build;
    // The sun the map's background theme colours and turns when the level loads.
    if (!pf::Light::Main()) pf::GameObject::Create("Directional Light")->AddComponent<pf::Light>();
    return pf::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
}
