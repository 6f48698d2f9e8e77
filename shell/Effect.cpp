/*
 * Runs one pooled effect from spawn to return. Spawn shows it or restarts its particles, resets
 * its scale, and then picks one ending: a scheduled destruction, a countdown that OnUpdate
 * finishes by pushing it back to the pool, or none when the owner returns it. SetupEffect
 * multiplies the scale that Spawn sets, so it belongs after Spawn and once per spawn.
 */
#include "shell/Effect.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "shell/EffectPool.h"
#include "shell/GameManagerHost.h"
#include "base/Timer.h"

void Effect::OnCreate() {
    if (!transform) transform = GetTransform();
    if (!rootObject) rootObject = Owner();
    if (!particleSystem) particleSystem = Owner()->GetComponentInChildren<pf::ParticleSystem>(true);
    Owner()->GetComponentsInChildren(systems_, true);
    offsetRotation_ = pf::EulerToQuat(offsetRot);
}

void Effect::SetupEffect(const pf::Transform* charTrans, const pf::Transform* targetTrans) {
    if (charTrans) {
        // Uses the effect's scale before the target's size is applied below, so the target does
        // not stretch the offset.
        const pf::Vec3 offset = charTrans->TransformDirection(offsetPos) * transform->LocalScale().x;
        transform->SetPosition(transform->Position() + offset);
    }
    // Multiplied on the right, so the offset turns the effect about its own axes.
    transform->SetRotation(transform->Rotation() * offsetRotation_);
    if (targetTrans) transform->SetLocalScale(transform->LocalScale() * targetTrans->LocalScale().x);
}

void Effect::Spawn(EffectPool& pool) {
    if (isDisableOnPushPool) {
        rootObject->SetActive(true);  // particle systems replay as they are enabled
    } else {
        Replay();
    }
    // Undoes the scaling of the previous use; without it, an effect set up twice on a target of
    // scale 2 would reach 4.
    transform->SetLocalScale(pf::Vec3(localScale));
    counting_ = false;  // a countdown left from an earlier spawn
    if (isDestroyOnPush) {
        pf::Behaviour* host = GameManagerHost();
        if (!host) {
            pf::Log::Warning("Effect: no GameManager to host the destruction of " + rootObject->Name() +
                             "; the pool hosts it");
            host = &pool;
        }
        // The reference is checked again when the timer fires, because the object may have been
        // destroyed before then.
        const pf::Ref<pf::GameObject> root = rootObject;
        Timer::Schedule(host, lifeTime, [root] {
            if (pf::GameObject* go = root.Get()) pf::Destroy(go);
        });
    } else if (!isNotAutoPushToPool) {
        pool_ = &pool;
        pushAt_ = pf::Time().time + double(lifeTime);
        counting_ = true;
    }
}

void Effect::OnUpdate() {
    if (!counting_ || pf::Time().time < pushAt_) return;
    // Cleared before the push, so the effect is returned once per spawn.
    counting_ = false;
    if (EffectPool* pool = pool_.Get()) pool->Push(effectType, this);
}

// Hiding the object cancels the return, so whoever hides it early has to push it back.
void Effect::OnDisable() { counting_ = false; }

void Effect::Despawn() {
    counting_ = false;
    if (isDisableOnPushPool) rootObject->SetActive(false);
}

void Effect::Replay() {
    for (pf::ParticleSystem* ps : systems_) {
        ps->Clear();
        ps->Play();
    }
}
