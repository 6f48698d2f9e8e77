/*
 * Turns each effect type into a recipe of numbers and each recipe into a particle object. LookOf
 * picks the Look of a type, built from Layers that helpers such as Collect, Shards and Debris fill
 * with shared defaults. The closure from MakeEffectTemplate asks LookOf when it runs, creates the
 * root with its Effect, and has Apply copy each Layer into a particle system. MakeEffectListSO
 * gathers one such closure per type into the list that EffectPool indexes by type value.
 */
#include "shell/EffectTemplates.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "shell/Effect.h"

#include <string>
#include <vector>

namespace {

using pf::Vec2;
using pf::Vec3;
using pf::Vec4;

// One particle system of an effect. Bursts are simulated in the effect's own space, so a burst
// placed by SetupEffect right after it pops still leaves from the right spot.
struct Layer {
    Vec4 colorA{1.f}, colorB{1.f};
    float endAlpha = 0.f;           // the end colour is colour A at this alpha
    int burst = 0;
    float rate = 0.f;               // per second, during `duration`
    float duration = 0.1f;
    bool looping = false;
    Vec2 lifetime{0.4f, 0.6f};
    Vec2 speed{2.f, 4.f};
    Vec2 size{0.2f, 0.3f};
    float endSizeScale = 1.f;
    Vec3 gravity{0.f};
    float drag = 0.f;
    float cone = 180.f;
    float radius = 0.f;
    bool additive = false;
    bool worldSpace = false;
    bool unscaled = false;
};

// The returns below fill this by position, so swapping the two flags would still compile and
// change their meaning. For the looks that end by themselves, lifeTime outlasts the particles:
// smoke lives up to 1.4 s, and the shortest look containing it lasts 1.5 s.
struct Look {
    float lifeTime = 2.f;
    bool isNotAutoPushToPool = false;
    bool isDestroyOnPush = false;
    std::vector<Layer> layers;      // the first sits on the root; the others on children
};

constexpr Vec4 kWhite{1.f, 1.f, 1.f, 1.f};
constexpr Vec3 kFall{0.f, -15.f, 0.f};

// Blends towards white by t and leaves alpha alone: {0.15, 0.5, 1} with t = 0.45 becomes about
// {0.53, 0.73, 1}.
Vec4 Lighter(const Vec4& c, float t) { return Vec4(glm::mix(Vec3(c), Vec3(1.f), t), c.a); }

// Collected things burst into particles of their own colour, with a quick glow where they were.
Look Collect(const Vec4& colour, int count) {
    Layer burst;
    burst.colorA = colour;
    burst.colorB = Lighter(colour, 0.45f);
    burst.burst = count;
    burst.lifetime = {0.35f, 0.6f};
    burst.speed = {3.f, 6.5f};
    burst.size = {0.18f, 0.35f};
    burst.endSizeScale = 0.2f;
    burst.drag = 3.f;
    burst.additive = true;
    Layer glow;
    glow.colorA = glow.colorB = Lighter(colour, 0.3f);
    glow.burst = 1;
    // Equal ends in each range leave no random spread, so the single glow looks the same every
    // time.
    glow.lifetime = {0.25f, 0.25f};
    glow.speed = {0.f, 0.f};
    glow.size = {0.6f, 0.6f};
    glow.endSizeScale = 4.f;
    glow.additive = true;
    return {1.f, false, false, {burst, glow}};
}

// A single white flash that swells and fades where the effect starts.
Layer Flash(float lifetime, float size, float endSizeScale) {
    Layer flash;
    flash.colorA = flash.colorB = kWhite;
    flash.burst = 1;
    flash.lifetime = {lifetime, lifetime};
    flash.speed = {0.f, 0.f};
    flash.size = {size, size};
    flash.endSizeScale = endSizeScale;
    flash.additive = true;
    return flash;
}

// Broken glass: clear shards falling with a white flash.
Look Shards(const Vec4& tint) {
    Layer shards;
    // The tint's own alpha is replaced, so glass of every tint is equally see-through: 0.9 at one
    // end of the colour range and 0.75 at the lighter one. For the red tint {1, 0.3, 0.4} the
    // lighter end is {1, 0.65, 0.7}.
    shards.colorA = Vec4(Vec3(tint), 0.9f);
    shards.colorB = Vec4(Vec3(Lighter(tint, 0.5f)), 0.75f);
    shards.burst = 36;
    shards.lifetime = {0.5f, 0.9f};
    shards.speed = {4.f, 9.f};
    shards.size = {0.08f, 0.22f};
    shards.gravity = kFall;
    shards.drag = 0.5f;
    shards.radius = 0.6f;
    const Layer flash = Flash(0.12f, 1.4f, 1.8f);
    return {1.2f, false, false, {shards, flash}};
}

Layer SmokePuffs(const Vec4& colour, int count, float size) {
    Layer smoke;
    smoke.colorA = colour;
    smoke.colorB = Lighter(colour, 0.25f);
    smoke.burst = count;
    smoke.lifetime = {0.9f, 1.4f};
    smoke.speed = {0.5f, 1.5f};
    // The size passed in is the upper bound: 0.9 gives puffs from 0.54 to 0.9.
    smoke.size = {size * 0.6f, size};
    smoke.endSizeScale = 2.5f;
    // Positive y, so the puffs rise while shards and chunks fall.
    smoke.gravity = {0.f, 1.f, 0.f};
    smoke.drag = 1.f;
    smoke.cone = 40.f;
    smoke.radius = 0.3f;
    return smoke;
}

// Solid pieces knocked apart: chunks in the piece's colours and a little dust.
Look Debris(const Vec4& a, const Vec4& b, int count, float radius, float lifeTime) {
    Layer chunks;
    chunks.colorA = a;
    chunks.colorB = b;
    chunks.endAlpha = 0.6f;
    chunks.burst = count;
    chunks.lifetime = {0.6f, 1.f};
    chunks.speed = {5.f, 9.f};
    chunks.size = {0.2f, 0.4f};
    chunks.endSizeScale = 0.6f;
    chunks.gravity = {0.f, -16.f, 0.f};
    chunks.cone = 75.f;
    chunks.radius = radius;
    // Chunks are layer 0 and dust is layer 1. WallImpact and TallBreakBolckDestroyed change them
    // by these indices, so an extra layer belongs at the end.
    return {lifeTime, false, false, {chunks, SmokePuffs({0.8f, 0.78f, 0.75f, 0.55f}, 6, 0.9f)}};
}

// There is no default label, so a compiler can warn about an enumerator left out. A value outside
// the enum reaches the last return and gets the same empty look as None.
Look LookOf(EffectType type) {
    switch (type) {
    case EffectType::None: return {};
    case EffectType::BallTrail: {
        Layer trail;
        trail.colorA = {0.85f, 0.97f, 1.f, 0.8f};
        trail.colorB = {0.55f, 0.8f, 1.f, 0.8f};
        trail.rate = 45.f;
        trail.duration = 1.f;
        trail.looping = true;
        trail.lifetime = {0.35f, 0.5f};
        trail.speed = {0.1f, 0.4f};
        trail.size = {0.35f, 0.5f};
        trail.endSizeScale = 0.1f;
        trail.radius = 0.3f;
        trail.additive = true;
        trail.worldSpace = true;  // left behind as the ball rolls on
        // The first flag goes with the looping: this emission has no end of its own for a lifetime
        // to match.
        return {2.f, true, false, {trail}};
    }
    case EffectType::DeathExplode: {
        Layer fire;
        fire.colorA = {1.f, 0.55f, 0.1f, 1.f};
        fire.colorB = {1.f, 0.9f, 0.3f, 1.f};
        fire.burst = 70;
        fire.lifetime = {0.5f, 0.9f};
        fire.speed = {6.f, 13.f};
        fire.size = {0.3f, 0.6f};
        fire.endSizeScale = 0.3f;
        fire.gravity = {0.f, -6.f, 0.f};
        fire.drag = 2.5f;
        fire.additive = true;
        const Layer flash = Flash(0.15f, 4.f, 1.5f);
        // The second flag makes EffectPool::Push leave the effect off the idle stack, so each Pop
        // of this type builds a new copy.
        return {2.f, false, true, {fire, flash, SmokePuffs({0.25f, 0.22f, 0.2f, 0.8f}, 14, 1.6f)}};
    }
    case EffectType::OrbBlueCollected: return Collect({0.15f, 0.5f, 1.f, 1.f}, 26);
    case EffectType::OrbRedCollected: return Collect({1.f, 0.18f, 0.22f, 1.f}, 26);
    case EffectType::OrbYellowCollected: return Collect({1.f, 0.82f, 0.1f, 1.f}, 26);
    case EffectType::EnemyBallCollected: return Collect({0.3f, 0.9f, 0.35f, 1.f}, 32);
    case EffectType::UpgradeGlowUp: {
        Layer rise;
        rise.colorA = {1.f, 0.85f, 0.25f, 1.f};
        rise.colorB = {0.6f, 1.f, 0.4f, 1.f};
        rise.rate = 60.f;
        // Particles are born over 0.6 s and live up to 0.9 s, so the last is gone at about 1.5 s,
        // just inside the look's 1.6 s.
        rise.duration = 0.6f;
        rise.burst = 10;
        rise.lifetime = {0.6f, 0.9f};
        rise.speed = {2.f, 4.f};
        rise.size = {0.25f, 0.45f};
        rise.endSizeScale = 0.2f;
        rise.gravity = {0.f, 2.f, 0.f};
        rise.cone = 12.f;
        rise.radius = 0.6f;
        rise.additive = true;
        Layer glow;
        glow.colorA = glow.colorB = {1.f, 0.9f, 0.5f, 0.8f};
        glow.burst = 1;
        glow.lifetime = {0.5f, 0.5f};
        glow.speed = {0.f, 0.f};
        glow.size = {1.2f, 1.2f};
        glow.endSizeScale = 2.5f;
        glow.additive = true;
        return {1.6f, false, false, {rise, glow}};
    }
    case EffectType::WallImpact: {
        Look look = Debris({0.85f, 0.85f, 0.88f, 1.f}, {0.6f, 0.6f, 0.65f, 1.f}, 28, 0.2f, 1.6f);
        look.layers[0].speed = {4.f, 8.f};
        look.layers[0].size = {0.12f, 0.28f};
        look.layers[0].cone = 60.f;
        return look;
    }
    case EffectType::GlassBreak: return Shards({0.8f, 0.95f, 1.f, 1.f});
    case EffectType::ButtonClick: {
        Layer sparkle;
        sparkle.colorA = kWhite;
        sparkle.colorB = {1.f, 0.9f, 0.4f, 1.f};
        sparkle.burst = 14;
        sparkle.lifetime = {0.25f, 0.4f};
        sparkle.speed = {2.5f, 4.5f};
        sparkle.size = {0.12f, 0.22f};
        sparkle.endSizeScale = 0.3f;
        sparkle.drag = 4.f;
        sparkle.additive = true;
        sparkle.unscaled = true;  // screens are tapped while the game is paused too
        return {0.6f, false, false, {sparkle}};
    }
    case EffectType::GlassGreen: return Shards({0.3f, 0.95f, 0.45f, 1.f});
    case EffectType::GlassRed: return Shards({1.f, 0.3f, 0.4f, 1.f});
    case EffectType::Smoke: return {1.8f, false, false, {SmokePuffs({0.55f, 0.55f, 0.58f, 0.7f}, 12, 1.f)}};
    case EffectType::GlassPurple: return Shards({0.7f, 0.35f, 1.f, 1.f});
    case EffectType::BreakObstacle: return Debris({0.95f, 0.2f, 0.25f, 1.f}, kWhite, 30, 0.4f, 1.5f);
    case EffectType::BreakBumper: {
        Look look = Debris({1.f, 0.6f, 0.1f, 1.f}, {1.f, 0.9f, 0.2f, 1.f}, 26, 0.4f, 1.5f);
        Layer sparks;
        sparks.colorA = {1.f, 0.95f, 0.6f, 1.f};
        sparks.colorB = kWhite;
        sparks.burst = 20;
        sparks.lifetime = {0.2f, 0.4f};
        sparks.speed = {7.f, 12.f};
        sparks.size = {0.08f, 0.14f};
        sparks.drag = 3.f;
        sparks.additive = true;
        // Goes behind chunks and dust, so it becomes layer 2, on a child object.
        look.layers.push_back(sparks);
        return look;
    }
    case EffectType::TallBreakBolckDestroyed: {
        Look look = Debris({0.35f, 0.75f, 1.f, 1.f}, kWhite, 50, 1.2f, 2.f);
        // Replaces the whole layer, so the radius has to be set afterwards; set before, it would
        // be lost.
        look.layers[1] = SmokePuffs({0.8f, 0.8f, 0.82f, 0.6f}, 10, 1.4f);
        look.layers[1].radius = 1.f;
        return look;
    }
    }
    return {};
}

void Apply(const Layer& l, pf::ParticleSystem& ps) {
    ps.playOnAwake = true;
    ps.looping = l.looping;
    ps.duration = l.duration;
    ps.emissionRate = l.rate;
    ps.burstCount = l.burst;
    // Room for the burst, one and a half times the emission of one duration, and 8 spare. The ball
    // trail gets 0 + int(67.5) + 8 = 75, while 45 per second living at most 0.5 s keeps about 23
    // alive. A pure burst of 26 gets 34.
    ps.maxParticles = l.burst + int(l.rate * l.duration * 1.5f) + 8;
    ps.lifetime = l.lifetime;
    ps.startSpeed = l.speed;
    ps.startSize = l.size;
    ps.startColorA = l.colorA;
    ps.startColorB = l.colorB;
    // Particles that start in colour B also fade towards colour A's hue.
    ps.endColor = Vec4(Vec3(l.colorA), l.endAlpha);
    ps.endSizeScale = l.endSizeScale;
    ps.gravity = l.gravity;
    ps.drag = l.drag;
    ps.coneAngle = l.cone;
    ps.shapeRadius = l.radius;
    ps.worldSpace = l.worldSpace;
    ps.additive = l.additive;
    ps.useUnscaledTime = l.unscaled;
}

}  // namespace

pf::Template<pf::GameObject> MakeEffectTemplate(EffectType type) {
    // Captures the type by value, so the closure can outlive this call. Each run builds a separate
    // object.
    return [type]() -> pf::GameObject* {
        const Look look = LookOf(type);
        pf::GameObject* root = pf::GameObject::Create("Effect " + std::string(ToString(type)));
        Effect* effect = root->AddComponent<Effect>();
        effect->effectType = type;
        effect->lifeTime = look.lifeTime;
        effect->isNotAutoPushToPool = look.isNotAutoPushToPool;
        effect->isDestroyOnPush = look.isDestroyOnPush;
        for (size_t i = 0; i < look.layers.size(); ++i) {
            // Children hang from the root, so placing the root carries every layer along. The
            // Effect stays on the root because EffectPool::Create looks for it there.
            pf::GameObject* host = i == 0 ? root : pf::GameObject::Create("Layer " + std::to_string(i), root->GetTransform());
            Apply(look.layers[i], *host->AddComponent<pf::ParticleSystem>());
        }
        return root;
    };
}

EffectListSO MakeEffectListSO() {
    EffectListSO list;
    // EffectPool::Create uses the type's value as the index and rejects an entry of another type,
    // so the enum's values must run from 0 without gaps.
    for (const EnumEntry<EffectType>& e : EnumEntries<EffectType>()) list.effectDatas.push_back({e.value, MakeEffectTemplate(e.value)});
    return list;
}
