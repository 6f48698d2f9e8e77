#pragma once
// The treasure chest at the end of the kick-ball ending's road. The ball rolls into it along the
// chest's four inner points; when its path ends the chest springs open and adds 50 coins.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <array>

namespace pf {
class ParticleSystem;
}

class ChestEnd : public pf::Behaviour {
public:
    static constexpr int kChestMoney = 50;
    static constexpr float kOpenSeconds = 0.5f;
    static constexpr float kJumpHeight = 3.f;
    static inline const pf::Vec3 kPayoutLabelAt{0.f, 3.6f, -3.f};  // chest-local

    pf::ParticleSystem* collideFX = nullptr;
    pf::Transform* chestTransform = nullptr;
    pf::Transform* chestLidTransform = nullptr;
    std::array<pf::Transform*, 4> path{};
    std::array<pf::ParticleSystem*, 2> moneyFX{};
    pf::Transform* cachedTransform = nullptr;
    std::array<pf::Vec3, 4> Path{};  // world points of `path`, copied when spawned

    void OnSpawn(const pf::Vec3& localPosition);
    void Open();
    bool IsOpened() const { return opened_; }

protected:
    void OnCreate() override;
    void OnTriggerEnter(pf::Collider* other) override;

private:
    bool opened_ = false;
};
