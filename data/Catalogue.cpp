/*
 * Moves balls and characters through their ownership states in the GameData it is given. A ball
 * goes from HardLock to Lock by level progress or by being earned, from Lock to Unlock by a gift
 * or an unlock, and then to Equiped. The single-item steps check the current state first and
 * return false without changing anything when it does not fit. The equipped item is held twice, as
 * a state in the dictionary and as curBall or curAplhabet, so both must be written together.
 */
#include "data/Catalogue.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace {

// Stored levels per ball, in the order the migration adds them. DefaultBall has none.
constexpr std::array<std::pair<BallId, int>, 25> kLevelGaps{{
    {BallId::BaseBall, 2},     {BallId::BasketBall, 2},  {BallId::Donut, 3},         {BallId::Bowling, 3},
    {BallId::PepsiBall, 4},    {BallId::PlasticBall, 3}, {BallId::BeachBall, 2},     {BallId::EightPool, 3},
    {BallId::WaterMelon, 3},   {BallId::FootBall, 3},    {BallId::NinePool, 3},      {BallId::SpecialB, 4},
    {BallId::SpecialA, 3},     {BallId::PorcelainBall, 4}, {BallId::OrnateBall, 4},  {BallId::DeepOcean, 4},
    {BallId::RockBall, 4},     {BallId::Potion, 5},      {BallId::DissolveBall, 4},  {BallId::WaterBall, 4},
    {BallId::Universe, 4},     {BallId::Pearl, 5},       {BallId::LavaBall, 4},      {BallId::SpaceBall, 5},
    {BallId::DiscoBall, 5},
}};

// The equipped item counts as owned, so equipping it again succeeds and changes nothing.
bool IsOwned(BallState s) { return s == BallState::Unlock || s == BallState::Equiped; }
bool IsOwned(ItemState s) { return s == ItemState::Unlock || s == ItemState::Equiped; }

// Every other Equiped entry back to Unlock, so exactly one stays equipped.
template <class K, class S>
void UnequipAllBut(SerializableDictionary<K, S>& states, K keep, S equiped, S unlock) {
    // The entry for keep is not touched, so the caller has to set it to Equiped afterwards.
    for (const auto& [key, state] : states.Entries())
        if (key != keep && state == equiped) states.Set(key, unlock);
}

}  // namespace

void Catalogue::AddLevelGap(GameData& data) {
    for (const auto& [ball, gap] : kLevelGaps) data.ballUnlockLevelGap.Add(ball, gap);
}

// The search follows the order of the enumeration, not of the dictionary, and passes over balls
// that have no stored state. That order decides which of several locked balls a gift opens.
BallId Catalogue::FirstBallIn(const GameData& data, BallState state) {
    for (const auto& e : EnumEntries<BallId>()) {
        const BallState* s = data.ballState.Find(e.value);
        if (s && *s == state) return e.value;
    }
    return kNoBall;
}

int Catalogue::UnlockPercent(int levels, int gap) {
    if (gap < 1) gap = 1;
    // Exact integer rounding: a true half (e.g. 1 of 8 levels = 12.5 %) goes to the even neighbour.
    const std::int64_t n = std::int64_t(levels) * 100;
    // Rounding works on the magnitude and the sign is put back afterwards, so negative input
    // rounds the same way as positive.
    const std::int64_t magnitude = n < 0 ? -n : n;
    std::int64_t q = magnitude / gap;
    const std::int64_t twiceRest = (magnitude % gap) * 2;
    // Doubling the rest compares it with half the gap without fractions. For 1 of 8, q is 12 and
    // twice the rest equals 8, so the even 12 stays; for 3 of 8, the odd 37 becomes 38. For 2 of
    // 3, q is 66 and 4 exceeds 3, giving 67.
    if (twiceRest > gap || (twiceRest == gap && q % 2 == 1)) ++q;
    const std::int64_t percent = n < 0 ? -q : q;
    // Only the upper end is limited; a negative level count gives a negative percentage.
    return int(std::min<std::int64_t>(percent, 100));
}

BallProgress Catalogue::CompleteLevel(GameData& data, int gap) {
    if (gap < 1) {
        pf::Log::Warning("ball unlock gap " + std::to_string(gap) + " is not positive; using 1");
        gap = 1;
    }
    BallProgress p;
    // The level is counted before a target is looked for, so progress keeps growing even when no
    // ball is left to work towards.
    data.baseUnlockLevel += 1;
    data.unlockTarget = GetCurrentTargetUnlockBall(data);
    if (data.unlockTarget == kNoBall) return p;
    p.hasTarget = true;
    p.target = data.unlockTarget;
    // Both percentages must be taken before the counter is reset below. With a gap of 3, the
    // second level goes from 33 to 67.
    p.fromPercent = UnlockPercent(data.baseUnlockLevel - 1, gap);
    p.percent = UnlockPercent(data.baseUnlockLevel, gap);
    if (p.percent >= kUnlockPercent) {
        p.unlocked = true;
        // The next ball starts from zero. The finished one becomes Lock, not Unlock, so it still
        // has to be opened, for example by OpenLevelGift.
        data.baseUnlockLevel = 0;
        data.ballState.Set(p.target, BallState::Lock);
    }
    return p;
}

bool Catalogue::OpenLevelGift(GameData& data) {
    const BallId gift = FirstBallIn(data, BallState::Lock);
    if (gift == kNoBall) return false;
    // The target is pointed at the ball actually given, which is the first locked one and may
    // differ from the last one CompleteLevel finished.
    data.unlockTarget = gift;
    data.ballState.Set(gift, BallState::Unlock);
    data.playProgressUnlockBall = 0;
    return true;
}

bool Catalogue::EarnBall(GameData& data, BallId id) {
    // Find gives a pointer to the stored state, so the assignment below changes the record itself;
    // a ball without an entry is refused, not added.
    BallState* s = data.ballState.Find(id);
    if (!s || *s != BallState::HardLock) return false;
    *s = BallState::Lock;
    return true;
}

bool Catalogue::UnlockBall(GameData& data, BallId id) {
    BallState* s = data.ballState.Find(id);
    if (!s || *s != BallState::Lock) return false;
    *s = BallState::Unlock;
    return true;
}

bool Catalogue::EquipBall(GameData& data, BallId id) {
    const BallState* s = data.ballState.Find(id);
    if (!s || !IsOwned(*s)) return false;
    // This comes after the ownership check, so a refused call leaves the current ball equipped.
    UnequipAllBut(data.ballState, id, BallState::Equiped, BallState::Unlock);
    data.ballState.Set(id, BallState::Equiped);
    data.curBall = id;
    return true;
}

// Takes a ball straight from Lock to Equiped, skipping Unlock. It refuses balls that are already
// owned, which go through EquipBall.
bool Catalogue::EquipOfferedBall(GameData& data, BallId id) {
    const BallState* s = data.ballState.Find(id);
    if (!s || *s != BallState::Lock) return false;
    UnequipAllBut(data.ballState, id, BallState::Equiped, BallState::Unlock);
    data.ballState.Set(id, BallState::Equiped);
    data.curBall = id;
    return true;
}

bool Catalogue::UnlockCharacter(GameData& data, ItemId id) {
    ItemState* s = data.itemState.Find(id);
    if (!s || *s != ItemState::Lock) return false;
    *s = ItemState::Unlock;
    return true;
}

bool Catalogue::EquipCharacter(GameData& data, ItemId id) {
    const ItemState* s = data.itemState.Find(id);
    if (!s || !IsOwned(*s)) return false;
    UnequipAllBut(data.itemState, id, ItemState::Equiped, ItemState::Unlock);
    data.itemState.Set(id, ItemState::Equiped);
    data.curAplhabet = id;
    return true;
}

void Catalogue::UnlockEverything(GameData& data) {
    // The loop overwrites every listed state, including an Equiped one, so the default ball must
    // be equipped after it. The same order holds for the characters below. Level progress and
    // unlockTarget are left as they were.
    for (const auto& e : EnumEntries<BallId>()) data.ballState.Set(e.value, BallState::Unlock);
    data.ballState.Set(BallId::DefaultBall, BallState::Equiped);
    data.curBall = BallId::DefaultBall;
    for (const auto& e : EnumEntries<ItemId>()) data.itemState.Set(e.value, ItemState::Unlock);
    data.itemState.Set(ItemId::A, ItemState::Equiped);
    data.curAplhabet = ItemId::A;
}
