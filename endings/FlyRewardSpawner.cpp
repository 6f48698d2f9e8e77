/*
 * Flies pooled icons to a target with tweens driven by coroutines. A public flight call first tops
 * up the queue of its type, then starts Single or Multi, which dequeues icons, places and shows
 * them, and starts their moves. The completion callback of each move hides the icon, returns it to
 * the queue and then runs the caller's action. Icons belong to the scene and can be destroyed at
 * any time, so the queues and callbacks hold them as pf::Ref and test them before use.
 */
#include "endings/FlyRewardSpawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

void FlyRewardSpawner::OnCreate() {
    if (!CachedTransform) CachedTransform = GetTransform();
    quadrant = {pf::Vec2(1.f, 1.f), pf::Vec2(-1.f, 1.f), pf::Vec2(-1.f, -1.f), pf::Vec2(1.f, -1.f)};
    if (iconTemplates.empty()) iconTemplates.push_back([] { return ::FlyReward::MoneyTemplate(); });
    // One queue per template. Slot checks its index against the templates alone, so they have to
    // be in place before this runs.
    listQueueFlyReward.assign(iconTemplates.size(), {});
    // Preload lists beyond the last template are ignored.
    for (size_t type = 0; type < iconTemplates.size() && type < flyRewardPreloads.size(); ++type)
        for (::FlyReward* icon : flyRewardPreloads[type].list)
            if (icon) listQueueFlyReward[type].emplace_back(icon);
}

size_t FlyRewardSpawner::Slot(FlyRewardType currency) const {
    // A type without its own template shares slot 0: with one template registered, each type takes
    // and returns icons through the same queue.
    const size_t slot = size_t(currency);
    return slot < iconTemplates.size() ? slot : 0;
}

int FlyRewardSpawner::IdleCount(FlyRewardType currency) const {
    const size_t slot = Slot(currency);
    return slot < listQueueFlyReward.size() ? int(listQueueFlyReward[slot].size()) : 0;
}

void FlyRewardSpawner::AddToQueueIfNeeded(FlyRewardType currency, int needed) {
    const size_t slot = Slot(currency);
    if (slot >= listQueueFlyReward.size()) {
        pf::Log::Error("FlyRewardSpawner: no icon template for " + std::string(ToString(currency)));
        return;
    }
    auto& queue = listQueueFlyReward[slot];
    // Icons destroyed with their parent (another screen) no longer count.
    for (auto it = queue.begin(); it != queue.end();) it = *it ? std::next(it) : queue.erase(it);
    // Only live icons count: if 5 are needed and 3 are queued, one of them destroyed, that entry
    // is erased above and 3 new icons are made.
    for (int missing = needed - int(queue.size()); missing > 0; --missing) {
        ::FlyReward* icon = pf::Instantiate(iconTemplates[slot], CachedTransform);
        // Stops at the first failed creation. The flight copes with the shortage, since Dequeue
        // returns null once the queue runs out.
        if (!icon) return;
        icon->Owner()->SetActive(false);
        queue.emplace_back(icon);
        ++created_;
    }
}

::FlyReward* FlyRewardSpawner::Dequeue(FlyRewardType currency) {
    auto& queue = listQueueFlyReward[Slot(currency)];
    // A queued icon may have been destroyed since the last top-up, so dead entries are dropped
    // until a live one turns up.
    while (!queue.empty()) {
        ::FlyReward* icon = queue.front().Get();
        queue.pop_front();
        if (icon) return icon;
    }
    return nullptr;
}

void FlyRewardSpawner::Enqueue(FlyRewardType currency, ::FlyReward* icon) {
    icon->Owner()->SetActive(false);
    listQueueFlyReward[Slot(currency)].emplace_back(icon);
}

pf::RoutineHandle FlyRewardSpawner::FlyRewardSingle(FlyRewardType currency, const pf::Vec3& origin,
                                                    const pf::Vec3& destination, float spawnTime, float flyTime,
                                                    Action action) {
    return FlyRewardSingle(currency, origin, destination, spawnTime, flyTime, std::move(action), pf::Ease::Linear);
}

pf::RoutineHandle FlyRewardSpawner::FlyRewardSingle(FlyRewardType currency, const pf::Vec3& origin,
                                                    const pf::Vec3& destination, float spawnTime, float flyTime,
                                                    Action action, pf::Ease ease) {
    AddToQueueIfNeeded(currency, 1);
    // Scaling is off here, so the start size of 1 is not applied.
    return StartRoutine(Single(currency, origin, destination, spawnTime, flyTime, std::move(action), ease, 1.f, false));
}

pf::RoutineHandle FlyRewardSpawner::FlyRewardSingleScale(FlyRewardType currency, const pf::Vec3& origin,
                                                         const pf::Vec3& destination, float spawnTime, float flyTime,
                                                         Action action, float startSize) {
    AddToQueueIfNeeded(currency, 1);
    return StartRoutine(
        Single(currency, origin, destination, spawnTime, flyTime, std::move(action), pf::Ease::InExpo, startSize, true));
}

pf::RoutineHandle FlyRewardSpawner::FlyReward(FlyRewardType currency, int count, const pf::Vec3& origin,
                                              const pf::Vec3& destination, float spawnTime, float flyTime,
                                              Action preAction, Action postAction) {
    // An empty burst returns an empty handle and runs neither action.
    if (count <= 0) return {};
    AddToQueueIfNeeded(currency, count);
    return StartRoutine(
        Multi(currency, count, origin, destination, spawnTime, flyTime, std::move(preAction), std::move(postAction)));
}

pf::Routine FlyRewardSpawner::Single(FlyRewardType currency, pf::Vec3 origin, pf::Vec3 destination, float spawnTime,
                                     float flyTime, Action action, pf::Ease ease, float startSize, bool scale) {
    ::FlyReward* icon = Dequeue(currency);
    if (!icon) co_return;
    pf::Transform* t = icon->CachedTransform();
    t->SetPosition(origin);
    if (scale) {
        t->SetLocalScale(pf::Vec3(startSize));
        // Growth covers the wait as well as the move: with a spawn time of 0.2 and a fly time of
        // 0.8, a fifth of it is done when the icon sets off.
        pf::Tween::Scale(t, 1.f, spawnTime + flyTime).SetEase(pf::Ease::Linear);
    }
    icon->Owner()->SetActive(true);
    if (spawnTime > 0.f) co_await pf::WaitSeconds(spawnTime);

    // The tween can outlive the spawner or the icon, so its callback holds references that turn
    // null instead of raw pointers.
    const pf::Ref<FlyRewardSpawner> self(this);
    const pf::Ref<::FlyReward> flying(icon);
    pf::Tween::Move(t, destination, flyTime).SetEase(ease).OnComplete([self, flying, currency, action] {
        // The icon is back in the queue before the action runs, so an action that starts another
        // flight can reuse it. The action runs even if the spawner or icon is gone.
        if (FlyRewardSpawner* spawner = self.Get(); spawner && flying) spawner->Enqueue(currency, flying.Get());
        if (action) action();
    });
    // Keeps the routine alive for the length of the move.
    if (flyTime > 0.f) co_await pf::WaitSeconds(flyTime);
}

pf::Routine FlyRewardSpawner::Multi(FlyRewardType currency, int count, pf::Vec3 origin, pf::Vec3 destination,
                                    float spawnTime, float flyTime, Action preAction, Action postAction) {
    // The whole burst is taken before the first wait, so a flight started meanwhile cannot claim
    // its icons.
    std::vector<pf::Ref<::FlyReward>> icons;
    icons.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        if (::FlyReward* icon = Dequeue(currency)) icons.emplace_back(icon);

    for (size_t i = 0; i < icons.size(); ++i) {
        ::FlyReward* icon = icons[i].Get();
        if (!icon) continue;
        pf::Transform* t = icon->CachedTransform();
        t->SetPosition(origin);
        // Successive icons go to successive quadrants, with icon 4 back in the first, so even a
        // small burst spreads around the origin. The offset is added in local space and so follows
        // the parent's scale.
        const pf::Vec2 offset = RandomPositionInsideAnnulus(kAnnulusInner, kAnnulusOuter, int(i % 4));
        t->SetLocalPosition(t->LocalPosition() + pf::Vec3(offset, 0.f));
        icon->Owner()->SetActive(true);
        if (spawnTime > 0.f) co_await pf::WaitSeconds(spawnTime);
    }

    const pf::Ref<FlyRewardSpawner> self(this);
    // With no icons this wraps around, but the loop below then never reads it. With one icon it is
    // 0, and the test for the first icon wins.
    const size_t last = icons.size() - 1;
    for (size_t i = 0; i < icons.size(); ++i) {
        ::FlyReward* icon = icons[i].Get();
        if (!icon) continue;
        Action arrive;
        if (i == 0) arrive = preAction;
        else if (i == last) arrive = postAction;
        const pf::Ref<::FlyReward> flying = icons[i];
        pf::Tween::Move(icon->CachedTransform(), destination, flyTime)
            .SetEase(pf::Ease::InExpo)
            .OnComplete([self, flying, currency, arrive] {
                if (FlyRewardSpawner* spawner = self.Get(); spawner && flying) spawner->Enqueue(currency, flying.Get());
                if (arrive) arrive();
            });
        // Each icon waits for the one before it to land: 5 icons with a spawn time of 0.1 and a
        // fly time of 0.5 take about 3 seconds in all.
        if (flyTime > 0.f) co_await pf::WaitSeconds(flyTime);
    }
}

pf::Vec2 FlyRewardSpawner::RandomPositionInsideAnnulus(float innerValue, float outerRadius, int quadrantIndex) const {
    pf::Vec2 p(0.f);
    // With radius 40 the limit is 1584, so 20 passes unchanged, while 2000 would be cut to 1584
    // and leave a thin ring that draws can still hit.
    innerValue = std::min(innerValue, 0.99f * outerRadius * outerRadius);  // else no point would do
    // The squared length is compared with the inner value as given (20 with radius 40).
    while (glm::dot(p, p) < innerValue) {
        pf::Vec2 unit;
        // Draws from a square and repeats when the point falls outside the unit circle, which
        // keeps the points evenly spread over the disc.
        do {
            unit = pf::Vec2(pf::Random::Range(-1.f, 1.f), pf::Random::Range(-1.f, 1.f));
        } while (glm::dot(unit, unit) > 1.f);
        p = unit * outerRadius;
    }
    // The second modulo brings negative indices into range: -1 becomes 3.
    const pf::Vec2& q = quadrant[size_t(((quadrantIndex % 4) + 4) % 4)];
    // Dropping the signs first puts the point in the chosen quadrant wherever it was drawn: (12,
    // -30) with index 1 becomes (-12, 30), at the same distance from the centre.
    return pf::Vec2(std::abs(p.x) * q.x, std::abs(p.y) * q.y);
}
