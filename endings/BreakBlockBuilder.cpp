/*
 * Lays out the wall and recycles it. Setup comes first, as it fixes the origin and the directions
 * along which Build places the rows; Build raises the counting flag, and RetrieveBlock lowers it
 * and clears the wall before the next Build. Normal blocks circulate between rows and pool through
 * Pop and Push, while tall blocks, rows and road pieces are made anew and destroyed. The members
 * damage, t and ii carry the state of the row in progress from Build into Spawn.
 */
#include "endings/BreakBlockBuilder.h"

#include "data/DataManager.h"
#include "data/GameData.h"
#include "endings/BreakBlock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "runner/LevelManager.h"
#include "runner/MapInstance.h"
#include "shell/GameHooks.h"

#include "platform/render/MeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Without a DataManager the values of a new game stand in, built once and kept.
const GameData& Data() {
    if (const DataManager* data = DataManager::Ins()) return data->gameData;
    static const GameData fallback = GameData::NewGame();
    return fallback;
}

const MapInstance* CurrentMap() {
    const LevelManager* levels = LevelManager::Ins();
    return levels ? levels->CurMap : nullptr;
}

// The vector must not have zero length, as it is normalized here; Setup replaces one that is too
// short before calling.
pf::Quat Facing(const pf::Vec3& forward) { return pf::LookRotation(glm::normalize(forward)); }

}  // namespace

void BreakBlockBuilder::OnCreate() {
    SingleTons::OnCreate();
    // An instance that did not register stops here and leaves the hook and the level manager's
    // pointer alone.
    if (!IsRegistered()) return;
    if (!transform) transform = GetTransform();
    if (!material) material = pf::Material::Create(colorBlock.Evaluate(0.f));
    if (LevelManager* levels = LevelManager::Ins()) levels->breakBlockBuilder = this;
    // The shell clears the flag before a reload, so tearing the scene down counts nothing.
    GameHooks::clearBreakBlockSpawnEffect = [] {
        // Looks the builder up at the time of the call instead of capturing this one, so the hook
        // does not depend on this object's lifetime.
        if (BreakBlockBuilder* builder = Ins()) builder->IsSpawnEffect = false;
    };
}

void BreakBlockBuilder::OnDestroy() {
    IsSpawnEffect = false;
    // Cleared only while it still points here, so another builder that has taken the place keeps
    // its link.
    if (LevelManager* levels = LevelManager::Ins(); levels && levels->breakBlockBuilder == this)
        levels->breakBlockBuilder = nullptr;
}

// Row 4 gives 2, row 5 gives 2 × 2 = 4 and row 15 gives 2 × 12 = 24.
int BreakBlockBuilder::RowDamage(int row) { return row <= kFlatRows ? kFirstDamage : kFirstDamage * (row - 3); }

void BreakBlockBuilder::Setup(pf::Transform* start, pf::Transform* end) {
    if (!start || !end) {
        pf::Log::Error("BreakBlockBuilder: the map has no ending points");
        return;
    }
    // The direction is read from end before end is moved further down. Height is dropped to keep
    // the wall level, and points that coincide on the ground fall back to the start's own facing.
    pf::Vec3 forward = end->Position() - start->Position();
    forward.y = 0.f;
    if (glm::length(forward) < 1e-4f) forward = start->Forward();
    transform->SetPositionAndRotation(start->Position(), Facing(forward));
    buildDir = transform->Forward();
    // A quarter turn about the vertical: buildDir (0, 0, 1) gives (1, 0, 0).
    sideDir = glm::angleAxis(glm::radians(90.f), pf::Vec3(0.f, 1.f, 0.f)) * buildDir;
    lookDir = Facing(buildDir);

    const pf::Vec3 origin = transform->Position();
    // With 15 rows the target lies 17 × 4.82 = 81.94 units out, two row gaps beyond the last row
    // at 72.3.
    end->SetPosition(origin + ShootLength() * buildDir);
    if (endPlatform) endPlatform->SetPositionAndRotation(end->Position(), transform->Rotation());

    MapInstance* map = LevelManager::Ins() ? LevelManager::Ins()->CurMap : nullptr;
    if (map) map->standPoint = standPoint;
    const pf::Transform* lastRoad = map ? map->lastRoadPos : nullptr;
    const pf::Vec3 roadStart = lastRoad ? lastRoad->Position() : origin;
    if (gatePro) gatePro->GetTransform()->SetPositionAndRotation(roadStart, lookDir);
    if (singleRoad) singleRoad->GetTransform()->SetPositionAndRotation(roadStart, lookDir);
    if (baseBeizerPathObject) baseBeizerPathObject->SetActive(map && map->isBeizerPath);

    if (bestDistTrans) {
        bestDistTrans->SetParent(transform->Parent(), true);
        bestDistTrans->SetPositionAndRotation(origin + buildDir * Data().bestDist, transform->Rotation());
    }
    // Lets SetFollow take the marker again.
    isParent = false;
}

void BreakBlockBuilder::Build() {
    IsSpawnEffect = true;
    damage = kFirstDamage;
    // The upper bound is left out of the draw, hence the + 1: the result is 6 to 9.
    ii = pf::Random::Range(kTallGapMin, kTallGapMax + 1);
    if (material) material->color = colorBlock.Evaluate(0.f);
    const pf::Vec3 origin = transform->Position();
    for (int i = 1; i <= numOfRow; ++i) {
        pf::GameObject* row = pf::GameObject::Create("Row " + std::to_string(i), transform);
        tempParent.emplace_back(row);
        t = row->GetTransform();
        damage = RowDamage(i);
        const pf::Vec3 at = origin + frontOffset * float(i) * buildDir;
        Spawn(at);
        Spawn(at + sideOffset * sideDir);
        Spawn(at - sideOffset * sideDir);
    }
    BuildRoad();
}

void BreakBlockBuilder::BuildRoad() {
    const MapInstance* map = CurrentMap();
    const float length = ShootLength();
    // Its scale as laid out, before a straight map's build folds it to nothing.
    if (singleRoad && !singleRoadScale_) singleRoadScale_ = singleRoad->GetTransform()->LocalScale();
    // A curved map stretches the single road under the wall; a straight one, or no map at all,
    // gets separate pieces and the single road is folded away.
    if (map && map->isBeizerPath) {
        if (singleRoad) singleRoad->GetTransform()->SetLocalScale({singleRoadScale_->x, singleRoadScale_->y, length});
        if (roadMaterial) roadMaterial->textureTiling = RoadTiling();
        return;
    }
    const pf::Vec3 origin = transform->Position();
    const pf::Vec3 forward = transform->Forward();
    // With the defaults 4.82 × 16 / 6 = 12.85 rounds up to 13, and the loop runs from 0 to 13
    // inclusive: 14 pieces cover 84 units, past the target at 81.94.
    const int n = int(std::ceil(frontOffset * float(numOfRow + 1) / roadLength));
    if (roadItem)
        for (int k = 0; k <= n; ++k) {
            const pf::Vec3 at = origin + (roadLength * float(k) + 0.5f * roadLength) * forward - 0.5f * pf::Vec3(0.f, 1.f, 0.f);
            if (pf::GameObject* piece = pf::Instantiate(roadItem, at, transform->Rotation(), transform)) spawnRoad.emplace_back(piece);
        }
    if (singleRoad) singleRoad->GetTransform()->SetLocalScale(pf::Vec3(0.f));
}

void BreakBlockBuilder::Spawn(const pf::Vec3& position) {
    // The count runs down through zero: from 6, seven normal blocks bring it to -1 and the eighth
    // place goes to a tall one. It carries over from row to row.
    if (ii < 0) {
        BreakBlock* tall = tallBlock ? pf::Instantiate(tallBlock, position, lookDir, t) : nullptr;
        if (tall) {
            tall->SetBlockDamage(damage, t, specialColor);
            spawnedTallBlock.emplace_back(tall);
        }
        // Drawn again even if no tall block could be made, so the wall goes on with normal blocks.
        ii = pf::Random::Range(kTallGapMin, kTallGapMax + 1);
        return;
    }
    b = Pop();
    if (b) {
        b->transform->SetPositionAndRotation(position, lookDir);
        b->SetBlockDamage(damage, t);
    }
    --ii;
}

BreakBlock* BreakBlockBuilder::Pop() {
    BreakBlock* block = nullptr;
    // Blocks destroyed in the meantime read as null and are dropped until a live one turns up.
    while (!pool.empty() && !block) {
        block = pool.back().Get();
        pool.pop_back();
    }
    if (!block) {
        if (!normalBlock) return nullptr;
        block = pf::Instantiate(normalBlock, transform);
        if (!block) return nullptr;
        // Sharing one material lets UpdateColor tint all normal blocks with a single write.
        for (pf::MeshRenderer* r : block->blockRendererList)
            if (r) r->material = material;
        // Listed once, when created; a reused block is already in the list, which RetrieveBlock
        // walks to find them all.
        spawnBreakBlock.emplace_back(block);
    }
    block->rootObject->SetActive(true);
    block->OnSpawn();
    return block;
}

// IsSpawnEffect must be down by now, or hiding a standing block would count it as broken and pay
// for it.
void BreakBlockBuilder::Push(BreakBlock* block) {
    if (!block) return;
    // RetrieveBlock pushes every normal block, including those that never left the pool; a second
    // entry would let Pop hand out the same block twice.
    const bool pooled = std::any_of(pool.begin(), pool.end(), [block](const pf::Ref<BreakBlock>& r) { return r.Get() == block; });
    if (!pooled) pool.emplace_back(block);
    block->rootObject->SetActive(false);
    block->OnDespawn();
    block->transform->SetParent(transform, true);
}

int BreakBlockBuilder::Check() const { return int(Blocks().size()); }

// spawnBreakBlock also holds the pooled blocks, so the test for being active in the hierarchy is
// what leaves them out, along with blocks whose row was hidden.
std::vector<BreakBlock*> BreakBlockBuilder::Blocks() const {
    std::vector<BreakBlock*> out;
    const auto add = [&out](const std::vector<pf::Ref<BreakBlock>>& list) {
        for (const pf::Ref<BreakBlock>& ref : list)
            if (BreakBlock* block = ref.Get(); block && block->rootObject->ActiveInHierarchy()) out.push_back(block);
    };
    add(spawnBreakBlock);
    add(spawnedTallBlock);
    return out;
}

void BreakBlockBuilder::DisableOldEnding() {
    if (singleRoad) singleRoad->SetActive(false);
    if (gatePro) gatePro->SetActive(false);
    if (bestDistTrans) bestDistTrans->Owner()->SetActive(false);
}

void BreakBlockBuilder::SetEndPlatformPosition(const pf::Vec3& position) {
    if (endPlatform) endPlatform->SetPosition(position);
}

void BreakBlockBuilder::UpdateBestDist(float distance) {
    if (bestDistTrans) bestDistTrans->SetPosition(transform->Position() + buildDir * distance);
}

// Takes effect once per Setup: isParent stays set through SetUnfollow, so later calls change
// nothing.
void BreakBlockBuilder::SetFollow(pf::Transform* follow) {
    if (isParent || !bestDistTrans || !follow) return;
    isParent = true;
    bestDistTrans->SetParent(follow, true);
}

void BreakBlockBuilder::SetUnfollow() {
    if (bestDistTrans) bestDistTrans->SetParent(transform->Parent(), true);
}

void BreakBlockBuilder::UpdateColor(float fraction) {
    if (material) material->color = colorBlock.Evaluate(std::clamp(fraction, 0.f, 1.f));
}

void BreakBlockBuilder::SplashMoney() {
    for (pf::ParticleSystem* p : moneyEffect)
        if (p) p->Play();
}

// The flag goes down first so that hiding blocks pays nothing, and the normal blocks leave their
// rows before the rows are destroyed. spawnBreakBlock is not cleared, because its blocks live on
// in the pool.
void BreakBlockBuilder::RetrieveBlock() {
    IsSpawnEffect = false;
    for (const pf::Ref<BreakBlock>& ref : spawnBreakBlock)
        if (BreakBlock* block = ref.Get()) Push(block);
    for (auto& row : tempParent)
        if (pf::GameObject* go = row.Get()) pf::Destroy(go);
    for (auto& road : spawnRoad)
        if (pf::GameObject* go = road.Get()) pf::Destroy(go);
    for (auto& tall : spawnedTallBlock)
        if (BreakBlock* block = tall.Get()) pf::Destroy(block->Owner());
    tempParent.clear();
    spawnRoad.clear();
    spawnedTallBlock.clear();
}
