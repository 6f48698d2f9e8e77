/*
 * Builds a one-shot particle object in code. Automatic play is off and the emission rate is zero,
 * so the particles come from the single Emit call, made after the settings are in place.
 */
#include "snowbrawl/SnowBlast.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace {

constexpr float kLifetime = 0.6f;

}  // namespace

void SpawnSnowBlast(const pf::Vec3& position, float scale) {
    pf::GameObject* go = pf::GameObject::Create("SnowBlast");
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->SetLocalScale(pf::Vec3(scale));
    auto* fx = go->AddComponent<pf::ParticleSystem>();
    fx->playOnAwake = false;
    fx->looping = false;
    fx->duration = 0.1f;
    fx->emissionRate = 0.f;
    fx->lifetime = pf::Vec2(0.35f, kLifetime);
    // Speed and size are set for a scale of 0.3 and grow with it: 0.45 gives speeds of 4.5 to
    // 10.5.
    fx->startSpeed = pf::Vec2(3.f, 7.f) * (scale / 0.3f);
    fx->startSize = pf::Vec2(0.25f, 0.5f) * (scale / 0.3f);
    fx->startColorA = pf::Vec4(1.f);
    fx->startColorB = pf::Vec4(0.82f, 0.9f, 1.f, 1.f);
    fx->endColor = pf::Vec4(1.f, 1.f, 1.f, 0.f);
    fx->endSizeScale = 0.3f;
    fx->gravity = pf::Vec3(0.f, -14.f, 0.f);
    fx->coneAngle = 80.f;
    fx->Emit(18);
    pf::Destroy(go, kLifetime + 0.1f);
}
