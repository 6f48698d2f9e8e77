/*
 * Holds the live game record and moves it to and from the store: loading replaces it or starts a
 * new game, and saving refreshes its lists before writing. Real and shown-only money changes share
 * one range check before listeners are told. The app hooks act only for the registered instance,
 * so a duplicate does not load or save.
 */
#include "data/DataManager.h"

#include "data/Catalogue.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <limits>

void DataManager::OnCreate() {
    SingleTons::OnCreate();
    if (!IsRegistered()) return;  // a duplicate, destroying itself
    dataConvert = std::make_unique<DataConvert>();
    LoadData();
}

void DataManager::OnAppPause(bool paused) {
    if (paused && IsRegistered()) SaveData();
}

void DataManager::OnAppQuit() {
    if (IsRegistered()) SaveData();
}

void DataManager::LoadData() {
    if (!dataConvert) dataConvert = std::make_unique<DataConvert>();
    std::optional<GameData> loaded = dataConvert->Load();
    // Covers three cases: nothing stored, unusable text, and a readable record with another
    // dataKey. In the first, SetAside finds no text and writes nothing.
    if (!loaded || loaded->dataKey != dataKey) {
        dataConvert->SetAside();  // the next save overwrites "Data": the player's text is kept
        NewGame();
        return;
    }
    gameData = std::move(*loaded);
    UpdateItemDict();
}

void DataManager::NewGame() { gameData = GameData::NewGame(); }

void DataManager::UpdateItemDict() { gameData.UpdateItemDict(); }

void DataManager::AddLevelGap() { Catalogue::AddLevelGap(gameData); }

void DataManager::SaveData() {
    if (!dataConvert) return;
    // The lists are the stored side of the dictionaries; keep them in step with what is written.
    gameData.itemState.FillLists();
    gameData.ballState.FillLists();
    gameData.ballUnlockLevelGap.FillLists();
    dataConvert->Save(gameData);
}

void DataManager::SaveCurData() {
    if (!dataConvert) dataConvert = std::make_unique<DataConvert>();
    SaveData();
}

void DataManager::DeleteData() {
    if (!dataConvert) dataConvert = std::make_unique<DataConvert>();
    dataConvert->DeleteData();
}

bool DataManager::AcceptMoneyChange(int amount) const {
    // Added in 64 bits because an int sum could overflow before the check: 2147483000 + 1000 gives
    // 2147484000, above 2147483647, and is refused.
    const std::int64_t next = std::int64_t(gameData.money) + amount;
    if (next < 0) {
        pf::Log::Error("Error: Money cannot be negative !!?");
        return false;
    }
    if (next > std::numeric_limits<std::int32_t>::max()) {
        pf::Log::Error("Error: Money cannot exceed " + std::to_string(std::numeric_limits<std::int32_t>::max()));
        return false;
    }
    return true;
}

void DataManager::ChangeMoney(int amount) {
    if (!AcceptMoneyChange(amount)) return;
    // The total changes before the event, so listeners that read it see the new amount.
    gameData.money += amount;
    OnMoneyChange.Invoke(amount);
}

void DataManager::ChangeMoneyFake(int amount) {
    if (!AcceptMoneyChange(amount)) return;
    OnMoneyChange.Invoke(amount);
}
