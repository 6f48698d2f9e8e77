#pragma once
// One block of the break-block wall. The ball breaks it when its score is above the block's
// number (or a power boost is on) and always loses the number, so a block it cannot break drains
// it. A block that disappears while the wall builder counts (IsSpawnEffect) bursts and is counted
// as broken: 1, or 3 for a tall block. Blocks are pooled by the wall builder.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <vector>

namespace pf {
class MeshRenderer;
class WorldText;
}  // namespace pf
class PlayerBalls;

class BreakBlock : public pf::Behaviour {
public:
    static constexpr float kSoundGap = 0.08f;  // blocks broken together sound once
    static constexpr int kTallCount = 3;

    pf::GameObject* rootObject = nullptr;  // own object when unset
    pf::Transform* transform = nullptr;    // own transform when unset
    bool isBigger = false;                 // a tall block
    pf::WorldText* damageText = nullptr;
    std::vector<pf::MeshRenderer*> blockRendererList;
    int blockDamage = 20;
    bool isBreak = false;
    pf::Transform* parent = nullptr;  // the row the block hangs on
    // Time of the last block sound, shared by every block for the whole program.
    static inline float delay = 0.f;

    void SetBlockDamage(int damage, pf::Transform* row);
    void SetBlockDamage(int damage, pf::Transform* row, const pf::Vec4& color);
    void UpdateDamageText(int damage);
    void Destruct();
    void OnSpawn();
    void OnDespawn();
    // The player's ball met the block.
    void BreakHandle(PlayerBalls& ball);

    // Blocks broken this one counts for.
    int Count() const { return isBigger ? kTallCount : 1; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnTriggerEnter(pf::Collider* other) override;
};
