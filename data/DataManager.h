#pragma once
// The scene singleton that owns the saved record. It loads the record when it is created and saves
// it when the app goes to the background (not when it comes back) and when the app quits; the
// scene switcher and the game manager call SaveData before every scene change, because the next
// scene's data manager reads the record again from the store.
#include "data/DataConvert.h"
#include "data/GameData.h"
#include "base/Action.h"
#include "base/SingleTons.h"

#include <memory>

class DataManager : public SingleTons<DataManager> {
public:
    static constexpr int dataKey = GameData::kDataKey;
    static constexpr int itemDictVer = GameData::kItemDictVer;

    // The live record; every part of the game reads and changes it in place.
    GameData gameData;
    // The amount of each accepted money change (real or shown only).
    Action<int> OnMoneyChange;
    std::unique_ptr<DataConvert> dataConvert;

    // The stored record, or a new game when it is missing, unusable or of another format; a loaded
    // record is migrated to the current catalogue.
    void LoadData();
    void NewGame();
    GameData& GetGameData() { return gameData; }
    // The live record of the running game; null while no data manager exists (before the scene
    // builds, in tests of a lone screen).
    static GameData* LiveRecord() {
        DataManager* data = Ins();
        return data ? &data->gameData : nullptr;
    }
    void UpdateItemDict();
    void AddLevelGap();
    void SaveData();
    void SaveCurData();
    // The next load starts a new game; the live record is unchanged.
    void DeleteData();

    // Refused, with "Error: Money cannot be negative !!?" logged, when money would drop below 0.
    void ChangeMoney(int amount);
    // The same check and notification without changing money (mini-game counters during a run).
    void ChangeMoneyFake(int amount);

protected:
    void OnCreate() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    bool AcceptMoneyChange(int amount) const;
};
