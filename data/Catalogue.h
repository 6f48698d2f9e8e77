#pragma once
// The rules every screen follows when it changes what the player owns: ball and character states,
// the ball being earned by level progress, and the stored per-ball level gaps.
//
// Balls move one way, HardLock → Lock → Unlock ⇄ Equiped (or Lock → Equiped through the ball offer);
// characters Lock → Unlock ⇄ Equiped. Exactly one of each is Equiped and curBall / curAplhabet name it.
#include "data/GameData.h"
#include "base/Enums.h"

struct BallProgress {
    bool hasTarget = false;  // false: every ball has left HardLock; nothing to show
    BallId target = BallId::DefaultBall;
    int fromPercent = 0;     // the bar before this level (at most 100)
    int percent = 0;         // the bar after this level (at most 100)
    bool unlocked = false;   // the target became Lock and the count started again
};

class Catalogue {
public:
    Catalogue() = delete;

    // No ball left to earn / no character left to offer.
    static constexpr BallId kNoBall = BallId(26);
    static constexpr ItemId kNoCharacter = ItemId(48);
    // Levels per earned ball unless remote configuration says otherwise.
    static constexpr int kDefaultUnlockGap = 3;
    // The bar counts as full from this percentage on.
    static constexpr int kUnlockPercent = 96;

    // Adds the stored level gap of every ball that has none yet (catalogue migration only).
    static void AddLevelGap(GameData& data);

    // The first ball, in value order, in state `state`; kNoBall when there is none.
    static BallId FirstBallIn(const GameData& data, BallState state);
    // The ball the end-of-level bar fills towards: the first HardLock ball.
    static BallId GetCurrentTargetUnlockBall(const GameData& data) { return FirstBallIn(data, BallState::HardLock); }

    // round(levels / gap × 100), halves to even, at most 100. A gap below 1 counts as 1.
    static int UnlockPercent(int levels, int gap);

    // What every end-of-level screen does: one more level towards the target, the target chosen
    // afresh, and at 96 % or more the target earned (HardLock → Lock) and the count back to 0.
    static BallProgress CompleteLevel(GameData& data, int gap);

    // Level gift: the first Lock ball becomes the target and is unlocked at once; the gift
    // progress starts again. False (nothing changed) when no ball is Lock.
    static bool OpenLevelGift(GameData& data);

    // Ball changes; each returns false and changes nothing when the ball is not in the state the
    // change starts from.
    static bool EarnBall(GameData& data, BallId id);     // HardLock → Lock
    static bool UnlockBall(GameData& data, BallId id);   // Lock → Unlock
    static bool EquipBall(GameData& data, BallId id);    // owned (Unlock or Equiped) → Equiped
    // The ball offer after its rewarded video: a Lock target goes straight to Equiped.
    static bool EquipOfferedBall(GameData& data, BallId id);

    // Character changes, same contract.
    static bool UnlockCharacter(GameData& data, ItemId id);  // Lock → Unlock
    static bool EquipCharacter(GameData& data, ItemId id);   // owned → Equiped

    // Cheat panel: everything owned, DefaultBall and A equipped.
    static void UnlockEverything(GameData& data);
};
