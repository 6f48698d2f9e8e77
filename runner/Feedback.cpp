/*
 * Forwards each request to a singleton looked up at the time of the call, so no service pointer is
 * kept between scenes. Callers of Pop and PopOn must be ready for a null effect.
 */
#include "runner/Feedback.h"

#include "shell/AudioManager.h"
#include "shell/Effect.h"
#include "shell/EffectPool.h"

namespace Feedback {

void Sound(SoundType type) {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(type);
}

void Haptic(pf::HapticKind kind) {
    if (AudioManager* audio = AudioManager::Ins()) audio->MakeVibrate(kind);
}

Effect* Pop(EffectType type, const pf::Vec3& position, const pf::Quat& rotation) {
    EffectPool* pool = EffectPool::Ins();
    return pool ? pool->Pop(type, position, rotation) : nullptr;
}

Effect* PopOn(EffectType type, const pf::Vec3& position, const pf::Transform* character, const pf::Transform* target) {
    Effect* effect = Pop(type, position);
    // Pop ran with its default rotation; a null effect is passed on without set-up.
    if (effect) effect->SetupEffect(character, target);
    return effect;
}

}  // namespace Feedback
