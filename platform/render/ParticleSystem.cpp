/*
 * Emits, ages and moves the particles of one system on the CPU. Play starts a cycle and its burst;
 * after that OnLateUpdate passes the frame's time to Simulate, which moves the living particles,
 * then emits new ones and ends or wraps the cycle. Emission goes through Emit, which holds the
 * particle limit, and Spawn, which draws the random start values.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace pf {
namespace {
std::atomic<uint64_t> g_systemsMade{0};
constexpr float kPi = 3.14159265358979f;

// Each system has its own generator, so effects never shift the game's random sequence.
uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

// The counter gives each system a different seed, and SplitMix spreads neighbouring counts far
// apart. The generator in Rand needs a nonzero state, as zero would stay zero.
ParticleSystem::ParticleSystem() : rng_(SplitMix(g_systemsMade.fetch_add(1) + 1)) {
    RenderList<ParticleSystem>::Add(this, renderListSlot_);
}

ParticleSystem::~ParticleSystem() { RenderList<ParticleSystem>::Remove(renderListSlot_); }

float ParticleSystem::Rand() {
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and never
    // rounds up to 1.
    return float((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1ull << 24);
}

bool ParticleSystem::IsVisible() const { return !IsDestroyPending() && Owner() && IsActiveAndEnabled(); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        Clear();
        Play();
    }
}

// Nobody sees an unwatched headless run's particles: its systems keep their cycles (playing,
// looping, stopping as ever) but make and move none.
void ParticleSystem::OnLateUpdate() {
    // Once playback has stopped, the remaining particles still need steps until they die.
    if (!playing_ && particles_.empty()) return;  // stopped and empty: a step changes nothing
    if (App::SkipsUnseenWork()) particles_.clear();
    const TimeState& t = Time();
    Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Play() {
    playing_ = true;
    cycleTime_ = 0.f;
    emitCarry_ = 0.f;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (App::SkipsUnseenWork()) return;
    if (particles_.capacity() < size_t(std::max(maxParticles, 0))) particles_.reserve(size_t(std::max(maxParticles, 0)));
    const Mat4 emitter = Owner() ? GetTransform()->LocalToWorld() : Mat4(1.f);
    // Particles beyond maxParticles are dropped, not queued for later.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) Spawn(emitter);
}

void ParticleSystem::Spawn(const Mat4& emitter) {
    Particle p;
    // Uniform over the spherical cap of the cone around local up.
    const float cosCone = std::cos(glm::radians(std::clamp(coneAngle, 0.f, 180.f)));
    // Equal steps in height cut equal areas from a sphere, so a uniform cosine gives uniform
    // directions. With a 25 degree cone it runs from 1 down to about 0.906; 180 degrees covers the
    // whole sphere.
    const float cosTheta = 1.f - Rand() * (1.f - cosCone);
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = 2.f * kPi * Rand();
    const Vec3 dir(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Vec3 offset(0.f);
    if (shapeRadius > 0.f) {
        const Vec3 r(Rand() * 2.f - 1.f, Rand() * 2.f - 1.f, Rand() * 2.f - 1.f);
        // A point outside the unit sphere is pulled onto its surface, so one draw is enough and no
        // retry loop is needed.
        offset = (glm::length(r) > 1.f ? glm::normalize(r) : r) * shapeRadius;
    }
    const float speed = glm::mix(startSpeed.x, startSpeed.y, Rand());
    if (worldSpace) {
        p.position = Vec3(emitter * Vec4(offset, 1.f));
        // The zero w leaves out the emitter's translation, and normalising removes its scale, so
        // speed does not grow with the object. A matrix that collapses the direction falls back to
        // the local one.
        const Vec3 worldDir = Vec3(emitter * Vec4(dir, 0.f));
        const float len = glm::length(worldDir);
        p.velocity = (len > 1e-6f ? worldDir / len : dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    p.startColor = glm::mix(startColorA, startColorB, Rand());
    p.color = p.startColor;
    p.startSize = p.size = glm::mix(startSize.x, startSize.y, Rand());
    // The floor keeps the division by lifetime in Simulate away from zero.
    p.lifetime = std::max(glm::mix(lifetime.x, lifetime.y, Rand()), 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.f) dt = 0.f;
    // Age and move, dropping the dead in place (keeps order, no allocation).
    size_t w = 0;
    // Clamped so that a long step stops a particle instead of reversing it: drag 2 keeps 0.8 of
    // the speed over 0.1 s and nothing over 0.6 s.
    const float keep = std::max(0.f, 1.f - drag * dt);
    for (size_t r = 0; r < particles_.size(); ++r) {
        Particle p = particles_[r];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        const float life = p.age / p.lifetime;
        p.color = colorOverLife ? colorOverLife(life, p.startColor) : glm::mix(p.startColor, endColor, life);
        p.size = p.startSize * glm::mix(1.f, endSizeScale, life);
        particles_[w++] = p;
    }
    particles_.resize(w);
    if (!playing_) return;
    cycleTime_ += dt;
    emitCarry_ += std::max(emissionRate, 0.f) * dt;
    if (emitCarry_ >= 1.f) {
        // The fraction is carried over, so low rates stay exact: 10 per second over 0.25 s gives
        // 2.5, which emits 2 and keeps 0.5. New particles first move in the next step.
        const int n = int(emitCarry_);
        emitCarry_ -= float(n);
        Emit(n);
    }
    if (cycleTime_ >= duration) {
        if (looping && duration > 0.f) {
            // Keeps the overshoot so that cycles do not drift: 1.05 s into a 1 s cycle becomes
            // 0.05 s.
            cycleTime_ = std::fmod(cycleTime_, duration);
            if (burstCount > 0) Emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

}  // namespace pf
