#include "autoplay/AutoplayEnding.h"

#include "endings/BreakBlock.h"
#include "endings/BreakBlockBuilder.h"
#include "endings/NewEnding.h"
#include "endings/PlayerBonusState.h"
#include "endings/PoorCreature.h"
#include "platform/core/GameObject.h"
#include "runner/MapInstance.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace AutoplayEnding {
namespace {

constexpr float kAhead = 0.6f;       // things this close behind the ball's centre are passed
constexpr float kLaneSlack = 0.5f;   // a block this close to a column's centre stands in it

// Lives only within one WallTarget call; the block is borrowed from the wall.
struct Ahead {
    float along;  // ahead of the ball, in the carrier's frame
    float side;
    const BreakBlock* block;
};

// Money counted going straight down one column with `score`: every block smaller than the
// score breaks; every block costs its number. Sorts `blocks` by `along` first unless `sorted`.
int ColumnValue(std::vector<Ahead>& blocks, float column, int score, bool sorted) {
    if (!sorted) std::sort(blocks.begin(), blocks.end(), [](const Ahead& a, const Ahead& b) { return a.along < b.along; });
    int counted = 0;
    for (const Ahead& a : blocks) {
        if (std::abs(a.side - column) > kLaneSlack) continue;
        if (a.block->blockDamage < score) counted += a.block->Count();
        score -= a.block->blockDamage;
        if (score <= 0) break;
    }
    return counted;
}

std::optional<float> WallTarget(const PlayerCon& player) {
    const BreakBlockBuilder* wall = BreakBlockBuilder::Ins();
    if (!wall || !player.playerBall) return std::nullopt;
    const pf::Transform* carrier = player.transform;
    const float ballX = player.playerBall->transform->LocalPosition().x;
    std::vector<Ahead> ahead;
    for (const BreakBlock* block : wall->Blocks()) {
        const pf::Vec3 local = carrier->InverseTransformPoint(block->transform->Position());
        if (local.z > kAhead) ahead.push_back({local.z, local.x, block});
    }
    const std::array<float, 3> columns{-wall->sideOffset, 0.f, wall->sideOffset};
    float best = ballX;
    int bestValue = -1;
    // Each column's value is what it was for any order by `along` unless two of its own blocks lie
    // equally far: a sort may put those either way. So the blocks are sorted once, and sorted
    // again for each further column (as ever) only when such equals (or a NaN) are there.
    const auto nearer = [](const Ahead& a, const Ahead& b) { return a.along < b.along; };
    std::sort(ahead.begin(), ahead.end(), nearer);
    bool sortEach = false;
    for (size_t i = 0; i < ahead.size() && !sortEach; ++i) {
        if (std::isnan(ahead[i].along)) sortEach = true;
        for (size_t j = i + 1; j < ahead.size() && !nearer(ahead[i], ahead[j]) && !sortEach; ++j)
            for (const float column : columns)
                if (std::abs(ahead[i].side - column) <= kLaneSlack && std::abs(ahead[j].side - column) <= kLaneSlack)
                    sortEach = true;
    }
    bool sorted = true;
    for (const float column : columns) {
        const int value = ColumnValue(ahead, column, player.playerBall->Score, sorted);
        sorted = !sortEach;
        // Ties keep to the nearest column: every move across costs a row of two blocks.
        if (value > bestValue || (value == bestValue && std::abs(column - ballX) < std::abs(best - ballX))) {
            bestValue = value;
            best = column;
        }
    }
    return best;
}

std::optional<float> CreatureTarget(const PlayerCon& player, const PlayerBonusState& bonus) {
    const NewEnding* ending = NewEnding::Instance();
    if (!ending || !player.playerBall) return std::nullopt;
    const pf::Transform* carrier = player.transform;
    const pf::Transform* frame = ending->cachedTransform;
    float nearest = 1e9f;
    std::optional<float> side;
    std::optional<float> carrierAlong;  // the same for every creature: worked out once
    for (const PoorCreature* creature : ending->poorCreatureList) {
        if (!creature || creature->IsHit()) continue;
        const pf::Vec3 at = creature->GetTransform()->Position();
        const float atAlong = frame->InverseTransformPoint(at).z;
        if (!carrierAlong) carrierAlong = frame->InverseTransformPoint(carrier->Position()).z;
        const float along = atAlong - *carrierAlong;
        if (along < kAhead || along >= nearest) continue;
        nearest = along;
        side = std::clamp(carrier->InverseTransformPoint(at).x, -bonus.maxSideMove, bonus.maxSideMove);
    }
    return side ? side : std::optional<float>(0.f);
}

}  // namespace

std::optional<float> Target(const PlayerCon& player, const PlayerBonusState& bonus) {
    // Steering waits until the ending allows movement and has its map.
    if (!bonus.isMovable || !bonus.map) return std::nullopt;
    switch (bonus.map->endType) {
        case EndLevelType::Original: return WallTarget(player);
        case EndLevelType::KickBall: return CreatureTarget(player, bonus);
        case EndLevelType::EnemyBall: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace AutoplayEnding
