#pragma once
// A pooled visual effect: the component on the root of every effect template. The pool spawns it
// (shows it, or replays its particles), and it returns itself after `lifeTime` seconds of game
// time unless its owner or a scheduled destruction decides instead.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "base/Enums.h"

#include <vector>

namespace pf {
class ParticleSystem;
}
class EffectPool;

class Effect : public pf::Behaviour {
public:
    EffectType effectType = EffectType::None;  // the pool it returns to
    bool isNotAutoPushToPool = false;          // the owner pushes it back
    bool isDestroyOnPush = false;              // destroyed lifeTime seconds after spawning, never pooled
    bool isDisableOnPushPool = true;           // false: stays active, its particles are replayed on spawn
    float lifeTime = 2.f;                      // scaled seconds from spawn to return
    pf::Vec3 offsetPos{0.f};                   // in the space of the character's transform
    pf::Vec3 offsetRot{0.f};                   // Euler degrees
    float localScale = 1.f;                    // uniform scale set on each spawn

    // Own references, filled when created if the template left them empty.
    pf::Transform* transform = nullptr;
    pf::GameObject* rootObject = nullptr;
    pf::ParticleSystem* particleSystem = nullptr;

    // Places a freshly popped effect on a character: moved by the offset (in the character's
    // space, times the effect's scale), turned by the rotation offset, and scaled by the target's
    // size when a target is given.
    void SetupEffect(const pf::Transform* charTrans, const pf::Transform* targetTrans = nullptr);

    // Pool side.
    void Spawn(EffectPool& pool);
    void Despawn();
    // Clears and restarts every particle system of the effect.
    void Replay();
    const pf::Quat& OffsetRotation() const { return offsetRotation_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    pf::Quat offsetRotation_{1.f, 0.f, 0.f, 0.f};
    std::vector<pf::ParticleSystem*> systems_;  // every system of the tree, found once
    // The return countdown, in scaled time. Kept in the frame step rather than a routine, whose
    // frame would be allocated on every spawn; like a routine it ends when the object is hidden.
    pf::Ref<EffectPool> pool_;
    double pushAt_ = 0.0;
    bool counting_ = false;
};
