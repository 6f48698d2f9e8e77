#pragma once
// CPU particles drawn as camera-facing quads. Emits at `emissionRate` per second while playing,
// plus `burstCount` at the start of every cycle; a one-shot system plays one cycle of `duration`
// seconds. Particles live `lifetime` seconds, fly from a cone around the object's up axis and
// fade from their start colour to `endColor` (or follow `colorOverLife`).
// Simulated in the late step of scaled time (or unscaled with useUnscaledTime).
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderList.h"

#include <functional>
#include <memory>
#include <vector>

namespace pf {

class Texture;

struct Particle {
    Vec3 position{0.f};   // world space, or local to the emitter when !worldSpace
    Vec3 velocity{0.f};
    Vec4 startColor{1.f};
    Vec4 color{1.f};
    float startSize = 1.f;
    float size = 1.f;
    float age = 0.f;
    float lifetime = 1.f;
};

class ParticleSystem final : public Behaviour {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    bool playOnAwake = true;
    bool looping = true;
    float duration = 1.f;               // seconds of one cycle
    float emissionRate = 10.f;          // particles per second while playing
    int burstCount = 0;                 // emitted at the start of every cycle
    int maxParticles = 256;
    Vec2 lifetime{1.f, 1.f};            // min, max seconds
    Vec2 startSpeed{1.f, 2.f};
    Vec2 startSize{0.2f, 0.3f};
    Vec4 startColorA{1.f}, startColorB{1.f};   // each particle starts at a random mix of the two
    Vec4 endColor{1.f, 1.f, 1.f, 0.f};
    std::function<Vec4(float life01, const Vec4& startColor)> colorOverLife;  // replaces endColor
    float endSizeScale = 1.f;           // size at the end of life, times the start size
    Vec3 gravity{0.f};                  // world units / s²
    float drag = 0.f;                   // fraction of speed lost per second
    float coneAngle = 25.f;             // half angle around the object's up axis, degrees
    float shapeRadius = 0.f;            // particles start within this sphere
    bool worldSpace = true;
    bool additive = false;
    bool useUnscaledTime = false;
    std::shared_ptr<Texture> texture;   // default: a soft disc

    void Play();                       // starts a cycle (restarts a running one)
    void Stop(bool clearParticles = false);  // stops emitting; live particles finish
    void Clear();
    void Emit(int count);              // a burst now, playing or not
    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Advances by `dt` seconds; the late step calls it, tests may too.
    void Simulate(float dt);

    bool IsVisible() const;
    static const std::vector<ParticleSystem*>& All() { return RenderList<ParticleSystem>::All(); }

    void OnEnable() override;
    void OnLateUpdate() override;
    bool PosesUnread() const override { return true; }  // a pose only places particles

private:
    friend class RenderList<ParticleSystem>;
    void Spawn(const Mat4& emitter);
    float Rand();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0.f;
    float emitCarry_ = 0.f;
    uint64_t rng_ = 0;
    int32_t renderListSlot_ = -1;
};

}  // namespace pf
