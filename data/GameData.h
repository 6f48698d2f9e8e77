#pragma once
// The saved record: all of the player's progress. Field order is the stored order (GameDataJson),
// and the initial values are a new game's.
#include "data/SerializableDictionary.h"
#include "base/Enums.h"

#include <vector>

struct GameData {
    static constexpr int kDataKey = 10320232;   // format stamp of a current record
    static constexpr int kItemDictVer = 3;      // catalogue version of the ownership dictionaries

    int dataKey = kDataKey;
    int playerScore = 1;
    int incomeMoneyValue = 0;
    int shieldLevel = 0;
    int boostLevel = 1;
    int money = 0;
    bool isSoundOn = true;
    bool isMusicOn = true;
    bool isVibrateOn = true;
    bool isKillCatTutorial = true;
    SerializableDictionary<ItemId, ItemState> itemState;
    SerializableDictionary<BallId, BallState> ballState;
    ItemId curAplhabet = ItemId::A;
    BallId curBall = BallId::DefaultBall;
    BallId unlockTarget = BallId::DeepOcean;
    ItemId unlockCharacterTarget = ItemId::F;
    SerializableDictionary<BallId, int> ballUnlockLevelGap;
    std::vector<ItemId> customUnlockCharacterList{ItemId::D, ItemId::H, ItemId::I, ItemId::Y, ItemId::R,
                                                  ItemId::P, ItemId::T, ItemId::W, ItemId::C};
    int level = 0;
    int baseUnlockLevel = 0;
    bool isBallUnlockable = true;
    int endStageReach = 0;
    int rowIncreament = 0;
    int curLevelPrefabs = 0;
    BackgroundColor curBackgroundColor = BackgroundColor::Bright;
    int lastChangeBackgroundLevel = 0;
    float bestDist = 0.f;
    int bestDist2 = 0;
    std::vector<int> levelCheckpointStart;
    std::vector<int> levelCheckPointEnd;
    std::vector<int> levelCheckPointStart_1;
    std::vector<int> levelCheckPointEnd_1;
    std::vector<int> levelCheckPointStart_2;
    std::vector<int> levelCheckPointEnd_2;
    int itemDictVer = kItemDictVer;
    ItemId curRandomItem = ItemId::A;
    int curRandomItemLevel = 0;
    std::vector<int> notifyBall;
    bool isReviewed = false;
    int playProgressUnlockBall = 0;
    int towerun_LevelIndex = 0;
    int ticket = 0;
    int snowbrawl_LevelIndex = 0;
    bool snowbrawl_IsTutorial = true;

    // A new game: the values above with both ownership dictionaries filled in enumeration order
    // (every character Lock, A Equiped, Squid456 Unlock; every ball HardLock, DefaultBall Equiped).
    static GameData NewGame();

    // Catalogue migration of a loaded record whose itemDictVer is not the current one; does
    // nothing for a current record.
    void UpdateItemDict();

    bool operator==(const GameData&) const = default;
};
