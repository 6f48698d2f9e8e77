#pragma once
// Sounds, haptic pulses and pooled effects requested by enumeration value at the moment of an
// event. Each goes through the scene's service when there is one and is skipped otherwise, so the
// runner also plays in scenes and tests that leave a service out.
#include "platform/core/Transform.h"
#include "platform/services/Haptics.h"
#include "base/Enums.h"

class Effect;

namespace Feedback {

void Sound(SoundType type);
void Haptic(pf::HapticKind kind);
// The pooled effect at that pose, or null when the scene has no effect pool or no such effect.
Effect* Pop(EffectType type, const pf::Vec3& position, const pf::Quat& rotation = pf::Quat(1.f, 0.f, 0.f, 0.f));
// Pop, then set the effect up on a character (its offset in the character's space, its size
// following `target`'s scale).
Effect* PopOn(EffectType type, const pf::Vec3& position, const pf::Transform* character, const pf::Transform* target = nullptr);

}  // namespace Feedback
