#pragma once
// Object layers of the arena, so the bots' searches and the player's wall casts see only what
// they look for.
#include "platform/physics/PhysicsWorld.h"

namespace SnowbrawlLayers {

constexpr int kSnow = 8;        // snow piles
constexpr int kCharacter = 9;   // body and held-ball triggers of every character
constexpr int kBorder = 10;     // the arena's walls
constexpr int kSnowball = 11;   // thrown snowballs
constexpr int kDefense = 12;    // the bots' counter-throw triggers

constexpr uint32_t kSnowMask = pf::LayerBit(kSnow);
constexpr uint32_t kCharacterMask = pf::LayerBit(kCharacter);
constexpr uint32_t kBorderMask = pf::LayerBit(kBorder);

}  // namespace SnowbrawlLayers
