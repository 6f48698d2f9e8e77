/*
 * Loads, finishes and removes the current map, and counts the blocks broken at its end. LoadMap
 * picks the saved map, instantiates it under `transform` and hands over to NormalModeEnding, which
 * settles the ending and asks RunnerLinks to build it. The ending type stored on the map later
 * decides whether blocks pay money and whether rows are added. During the ending AddBreakBlock
 * raises the count, and UpdateMoney turns it into `EarnedMoney`.
 */
#include "runner/LevelManager.h"

#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/GameData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "runner/MapInstance.h"
#include "runner/MapObject.h"
#include "runner/RunnerLinks.h"
#include "runner/TrackLook.h"
#include "shell/GameHooks.h"
#include "shell/UIManager.h"

#include <string>

void LevelManager::OnCreate() {
    SingleTons::OnCreate();
    // A duplicate must leave before it reaches the hooks below.
    if (!IsRegistered()) return;  // a duplicate on its way out
    if (!transform) transform = GetTransform();
    if (!levelStorage && AssetHolder::Ins()) levelStorage = AssetHolder::Ins()->levelStorage;
    // The shell's scene start and end of level reach the manager of whatever scene is live.
    GameHooks::loadMap = [] {
        if (LevelManager* manager = Ins()) manager->LoadMap();
    };
    GameHooks::calculateEndgame = [] {
        if (LevelManager* manager = Ins()) manager->UpdateMoney();
    };
}

GameData& LevelManager::Data() {
    if (DataManager* data = DataManager::Ins()) return data->gameData;
    // A scene without a data manager (tools, tests of the manager alone) plays a new game.
    static GameData fallback = GameData::NewGame();
    return fallback;
}

int LevelManager::MapCount() const { return levelStorage ? int(levelStorage->levelList.size()) : 0; }

void LevelManager::LoadMap() {
    breakBlockDestroyed = 0;
    const int count = MapCount();
    if (count == 0) {
        pf::Log::Error("LevelManager: the level list is empty; no map to load");
        return;
    }
    level = Data().curLevelPrefabs;
    if (level < 0 || level >= count) {
        // A record from a longer list (or a damaged one): play a map that exists, keep the record.
        const int played = ((level % count) + count) % count;
        pf::Log::Error("LevelManager: saved curLevelPrefabs " + std::to_string(level) + " is outside the " +
                       std::to_string(count) + " maps; playing map " + std::to_string(played));
        level = played;
    }
    MapInstance* map = pf::Instantiate(levelStorage->levelList[size_t(level)], transform);
    if (!map) {
        pf::Log::Error("LevelManager: map " + std::to_string(level) + " has no template");
        return;
    }
    CurMap = map;
    if (map->look) ApplyTheme(map->look->Theme(Data().curBackgroundColor));
    NormalModeEnding();
}

void LevelManager::NormalModeEnding() {
    MapInstance* map = CurMap;
    if (!map) return;
    if (map->isBeizerPath) map->LoadObject();
    RunnerLinks::Call(RunnerLinks::showBezierBase, map->isBeizerPath);
    // Range leaves out its upper bound, so one of three endings is drawn. It is written to the map
    // instance before the switch, because UpdateMoney and BallReachEndStageHandle read it again
    // later.
    if (level >= kMapsKeepingTheirEnding) map->endType = EnumAt<EndLevelType>(pf::Random::Range(0, 3));
    switch (map->endType) {
        case EndLevelType::KickBall: RunnerLinks::Call(RunnerLinks::buildKickBallEnding, *map); break;
        case EndLevelType::EnemyBall: RunnerLinks::Call(RunnerLinks::buildEnemyBallEnding, *map); break;
        case EndLevelType::Original:
            RunnerLinks::Call(RunnerLinks::buildBreakBlockEnding, *map, CalculateBreakBlockRow());
            break;
    }
}

int LevelManager::GetLevel() {
    const int saved = Data().level;
    const int count = MapCount();
    // With 10 maps a saved level of 9 is returned as it is, while 10 and above draw a random map.
    if (saved <= count - 1) return saved;
    return RandomNum();
}

int LevelManager::RandomNum() {
    const int count = MapCount();
    candidate.clear();
    if (count <= 0) return 0;
    const int current = level;
    // Rounded down, and the loop checks one map fewer than this. With 12 maps the window is 4:
    // after map 5 the candidates are 6, 7 and 8; after map 11 the loop wraps to 0, 1 and 2 and
    // keeps only 2.
    const int window = int(float(count) / 3.f);  // computed in single precision, as the list rule says
    for (int i = current + 1; i < current + window; ++i) {
        const int k = i % count;
        if (k >= 2) candidate.push_back(k);
    }
    if (!candidate.empty()) return candidate[size_t(pf::Random::Range(0, int(candidate.size())))];

    // No candidate: lists of fewer than 12 maps. Take the first map after the current one that is
    // not map 0 or 1; with fewer than 3 maps there is none, so the next one.
    int next = (((current + 1) % count) + count) % count;
    // The count test keeps the loop finite: with one or two maps no index ever reaches 2.
    if (count > 2)
        while (next < 2) next = (next + 1) % count;
    pf::Log::Warning("LevelManager: no random map after map " + std::to_string(current) + " in a list of " +
                     std::to_string(count) + " maps; playing map " + std::to_string(next));
    return next;
}

int LevelManager::CalculateBreakBlockRow() const { return Data().rowIncreament + kBaseBreakBlockRows; }

void LevelManager::BallReachEndStageHandle() {
    GameData& data = Data();
    data.endStageReach += 1;
    // Other endings leave the count standing. After three of them an Original ending makes it 4,
    // resets it to 0 and still adds just one row.
    if (data.endStageReach >= 1 && CurMap && CurMap->endType == EndLevelType::Original) {
        data.endStageReach = 0;
        data.rowIncreament += 1;
    }
}

// Each block pays 2 plus the income value: 10 blocks at income 3 give 50.
int LevelManager::BreakBlockMoney(int blocks, int incomeMoneyValue) { return blocks * (incomeMoneyValue + 2); }

void LevelManager::AddBreakBlock(int count) {
    breakBlockDestroyed += count;
    // Shows the total of the level so far, not just the blocks added now.
    ShowFakeMoney(BreakBlockMoney(breakBlockDestroyed, Data().incomeMoneyValue));
}

void LevelManager::ShowFakeMoney(int amount) {
    // Looked up on first use and again whenever the kept canvas is gone.
    if (!canvasGameplay) {
        if (UIManager* ui = UIManager::Ins()) canvasGameplay = ui->GetUICanvas(UICanvasID::GamePlay);
    }
    if (UICanvas* hud = canvasGameplay.Get(); hud && updateFakeMoneyText) updateFakeMoneyText(hud, amount);
}

void LevelManager::UpdateMoney() {
    if (!CurMap || CurMap->endType != EndLevelType::Original) return;
    EarnedMoney = BreakBlockMoney(breakBlockDestroyed, Data().incomeMoneyValue);
    // Call this once per level: with the count cleared, a second call with no new blocks would set
    // `EarnedMoney` to 0.
    breakBlockDestroyed = 0;
}

void LevelManager::UnloadMap() {
    if (MapInstance* map = CurMap) {
        // Pieces moved out of the map's hierarchy would survive its destruction, so they are
        // destroyed one by one; those still below it go with it. The references skip pieces that
        // are already gone.
        for (const pf::Ref<MapObject>& piece : map->placedObjects)
            if (MapObject* p = piece.Get(); p && !p->GetTransform()->IsChildOf(map->GetTransform())) pf::Destroy(p->Owner());
        pf::Destroy(map->Owner());
    }
    CurMap = nullptr;
    // Called even when there was no map to unload.
    RunnerLinks::Call(RunnerLinks::retrieveBreakBlocks);
}

void LevelManager::ReloadMap() {
    // LoadMap does not remove the current map, so without this step the old one would stay beside
    // the new one.
    UnloadMap();
    LoadMap();
}
