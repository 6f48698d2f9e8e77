#pragma once
// Where the endings reach the gameplay HUD, which sits on the same floor (screens/). The scene
// that builds both fills these in; an empty hook is skipped, so an ending plays without a HUD.
#include "platform/core/Transform.h"

#include <functional>

namespace EndingLinks {

// CanvasGameplay.UpdateFakeMoneyText on the live HUD: saved money + `amount` on the counter.
inline std::function<void(int amount)> updateFakeMoneyText;
// CanvasGameplay.DisableOnBonusState: only the money counter stays.
inline std::function<void()> disableOnBonusState;
// CanvasGameplay.FlyReward: a coin from a world point to the money counter.
inline std::function<void(const pf::Vec3& worldPosition, std::function<void()> onArrive)> flyReward;

template <class Fn, class... Args>
void Call(const Fn& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace EndingLinks
