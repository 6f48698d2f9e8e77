#pragma once
// Builds the break-block ending: a wall of numbered blocks in rows of three along the track's
// final stretch, its road, the glass gate in front of it, the end platform and the best-distance
// marker. It keeps the wall's normal blocks in a pool and colours them during the shoot.
// Its child objects (gate, platform, marker, money bursts, road) come from BuildBreakBlockBuilder
// (EndingModels.h), as an editor would have laid them out.
#include "base/SingleTons.h"
#include "platform/core/Template.h"
#include "platform/tween/Gradient.h"

#include <memory>
#include <optional>
#include <vector>

namespace pf {
class Material;
class ParticleSystem;
}  // namespace pf
class BreakBlock;

class BreakBlockBuilder : public SingleTons<BreakBlockBuilder> {
public:
    static constexpr int kFirstDamage = 2;
    static constexpr int kFlatRows = 4;       // rows 1..4 keep the first damage
    static constexpr int kTallGapMin = 6;     // normal blocks before a tall one: 6..9 (+1)
    static constexpr int kTallGapMax = 9;
    static constexpr float kRoadTileLength = 6.f;  // units of the single road per repeat of its texture

    int numOfRow = 15;
    float sideOffset = 1.72f;
    float frontOffset = 4.82f;
    float roadLength = 6.f;
    pf::Gradient colorBlock;
    std::shared_ptr<pf::Material> material;  // shared by every normal block
    pf::Vec4 specialColor{1.f, 0.72f, 0.12f, 1.f};
    pf::GameObject* singleRoad = nullptr;
    std::shared_ptr<pf::Material> roadMaterial;
    bool IsSpawnEffect = false;
    pf::Transform* transform = nullptr;      // the wall's origin; own transform when unset
    pf::GameObject* baseBeizerPathObject = nullptr;
    pf::GameObject* newENdingObject = nullptr;
    pf::Vec3 buildDir{0.f, 0.f, 1.f}, sideDir{1.f, 0.f, 0.f};
    pf::Quat lookDir{1.f, 0.f, 0.f, 0.f};
    int damage = kFirstDamage;
    std::vector<pf::Ref<BreakBlock>> spawnBreakBlock;
    std::vector<pf::Ref<BreakBlock>> pool;
    std::vector<pf::Ref<pf::GameObject>> tempParent;
    BreakBlock* b = nullptr;
    pf::Transform* t = nullptr;
    int ii = 0;
    pf::Transform* endPlatform = nullptr;
    pf::Transform* standPoint = nullptr;
    pf::Template<pf::GameObject> roadItem;
    std::vector<pf::Ref<pf::GameObject>> spawnRoad;
    std::vector<pf::Ref<BreakBlock>> spawnedTallBlock;
    pf::GameObject* gatePro = nullptr;
    pf::GameObject* gateGlass = nullptr;
    std::vector<pf::ParticleSystem*> moneyEffect;
    pf::Transform* bestDistTrans = nullptr;
    bool isParent = false;
    pf::Template<BreakBlock> normalBlock;  // the configuration's templates
    pf::Template<BreakBlock> tallBlock;

    // Places the wall at the map's final stretch (the current map's other points are read too).
    void Setup(pf::Transform* start, pf::Transform* end);
    void Build();
    void DisableOldEnding();
    void SetEndPlatformPosition(const pf::Vec3& position);
    void UpdateBestDist(float distance);
    void SetFollow(pf::Transform* follow);
    void SetUnfollow();
    void UpdateColor(float fraction);
    void SplashMoney();
    void RetrieveBlock();
    void Spawn(const pf::Vec3& position);
    BreakBlock* Pop();
    void Push(BreakBlock* block);
    // The wall's blocks left standing (tests, the bot).
    int Check() const;

    // Damage of row i (1-based): 2 for rows 1..4, 2 × (i − 3) from row 5 on.
    static int RowDamage(int row);
    // Distance from the origin to the shoot's target.
    float ShootLength() const { return frontOffset * float(numOfRow + 2); }
    // The single road's texture tiling once stretched under the whole wall: one slab per 6 units.
    pf::Vec2 RoadTiling() const { return pf::Vec2(1.f, ShootLength() / kRoadTileLength); }
    // The standing blocks, normal and tall (the bot looks at them).
    std::vector<BreakBlock*> Blocks() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void BuildRoad();
    std::optional<pf::Vec3> singleRoadScale_;
};
