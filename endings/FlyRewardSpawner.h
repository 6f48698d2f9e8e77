#pragma once
// Flies reward icons (coins) across the screen from a point to a target, such as a HUD's money
// counter, and calls back as each icon arrives. Icons are pooled per FlyRewardType: a flight
// dequeues what it needs (creating the missing ones from the type's template) and every icon goes
// back to its queue when its move ends, so bursts create nothing once the pool has grown.
// Positions are world positions of the icons' transforms (screen pixels on a screen layer).
#include "endings/FlyReward.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "base/Enums.h"

#include <array>
#include <deque>
#include <functional>
#include <vector>

struct ListFlyReward {
    std::vector<::FlyReward*> list;  // icons placed in the scene in advance
};

class FlyRewardSpawner : public pf::Behaviour {
public:
    using Action = std::function<void()>;
    static constexpr float kAnnulusInner = 20.f;   // compared with the squared length, as the burst rule has it
    static constexpr float kAnnulusOuter = 40.f;

    pf::Transform* CachedTransform = nullptr;              // parent of new icons; own transform when unset
    std::vector<pf::Template<::FlyReward>> iconTemplates;  // by FlyRewardType (Money's coin when empty)
    std::vector<ListFlyReward> flyRewardPreloads;          // by FlyRewardType
    std::vector<std::deque<pf::Ref<::FlyReward>>> listQueueFlyReward;  // idle icons, by FlyRewardType
    std::array<pf::Vec2, 4> quadrant{};

    // One icon, linear ease (or the given ease).
    pf::RoutineHandle FlyRewardSingle(FlyRewardType currency, const pf::Vec3& origin, const pf::Vec3& destination,
                                      float spawnTime, float flyTime, Action action);
    pf::RoutineHandle FlyRewardSingle(FlyRewardType currency, const pf::Vec3& origin, const pf::Vec3& destination,
                                      float spawnTime, float flyTime, Action action, pf::Ease ease);
    // One icon, ease in-expo, growing from `startSize` to 1 over spawn time + fly time.
    pf::RoutineHandle FlyRewardSingleScale(FlyRewardType currency, const pf::Vec3& origin, const pf::Vec3& destination,
                                           float spawnTime, float flyTime, Action action, float startSize);
    // `count` icons scattered round the origin, ease in-expo, one after another: icon 0 runs
    // `preAction` as it arrives, the last (when it is not icon 0) `postAction`.
    pf::RoutineHandle FlyReward(FlyRewardType currency, int count, const pf::Vec3& origin, const pf::Vec3& destination,
                                float spawnTime, float flyTime, Action preAction, Action postAction);

    // Tops the type's queue up to `needed` idle icons.
    void AddToQueueIfNeeded(FlyRewardType currency, int needed);
    // A random point of the quadrant: inside the circle of radius `outerRadius`, its squared length
    // at least `innerValue`, its signs those of quadrant[quadrantIndex].
    pf::Vec2 RandomPositionInsideAnnulus(float innerValue, float outerRadius, int quadrantIndex) const;

    int IdleCount(FlyRewardType currency) const;
    int CreatedCount() const { return created_; }

protected:
    void OnCreate() override;

private:
    ::FlyReward* Dequeue(FlyRewardType currency);
    void Enqueue(FlyRewardType currency, ::FlyReward* icon);
    size_t Slot(FlyRewardType currency) const;
    pf::Routine Single(FlyRewardType currency, pf::Vec3 origin, pf::Vec3 destination, float spawnTime, float flyTime,
                       Action action, pf::Ease ease, float startSize, bool scale);
    pf::Routine Multi(FlyRewardType currency, int count, pf::Vec3 origin, pf::Vec3 destination, float spawnTime,
                      float flyTime, Action preAction, Action postAction);

    int created_ = 0;
};
