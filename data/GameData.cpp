/*
 * Builds the ownership dictionaries of a new record and migrates those of a loaded one. Both
 * insert keys with Add, which leaves an existing key untouched, so a migration fills gaps without
 * losing what the player owns.
 */
#include "data/GameData.h"

#include "data/Catalogue.h"

GameData GameData::NewGame() {
    GameData data;
    for (const auto& e : EnumEntries<ItemId>()) data.itemState.Add(e.value, ItemState::Lock);
    data.itemState.Set(ItemId::A, ItemState::Equiped);
    data.itemState.Set(ItemId::Squid456, ItemState::Unlock);
    for (const auto& e : EnumEntries<BallId>()) data.ballState.Add(e.value, BallState::HardLock);
    data.ballState.Set(BallId::DefaultBall, BallState::Equiped);
    return data;
}

void GameData::UpdateItemDict() {
    if (itemDictVer == kItemDictVer) return;
    for (const auto& e : EnumEntries<ItemId>()) itemState.Add(e.value, ItemState::Lock);
    if (ItemState* squid = itemState.Find(ItemId::Squid456); squid && *squid != ItemState::Equiped)
        *squid = ItemState::Unlock;
    // DefaultBall and DeepOcean keep whatever they had.
    for (int id = int(BallId::RockBall); id < EnumCount<BallId>(); ++id) {
        const BallId ball = BallId(id);
        if (BallState* state = ballState.Find(ball)) {
            // HardLock moves up to Lock; a ball in another state, such as Equiped, keeps it.
            if (*state == BallState::HardLock) *state = BallState::Lock;
        } else {
            ballState.Add(ball, BallState::Lock);
        }
    }
    Catalogue::AddLevelGap(*this);
    // Stamped last, so a second call returns at the version test.
    itemDictVer = kItemDictVer;
}
