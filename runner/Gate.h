#pragma once
// The enemy-ball gate: an enemy ball that rolls into it stops, shrinks to nothing in half a
// second and is gone. It does nothing to the player's ball. Its glass fades in as the ball nears.
#include "platform/core/Component.h"
#include "runner/NearbyPieces.h"
#include "data/Looks.h"

namespace pf {
class MeshRenderer;
}
struct EnemyGateLook;

class Gate : public pf::Behaviour, private NearbyPieces::Client {
public:
    Gate() { SetNoFrameSteps(); }  // stepped near the ball only
    static constexpr float kShrinkSeconds = 0.5f;
    static constexpr float kDefaultAlpha = 0.3f;

    pf::Transform* transform = nullptr;  // own transform when unset
    pf::MeshRenderer* glassRenderer = nullptr;
    float defualtAlpha = kDefaultAlpha;
    Color color{1.f};

    // Puts the behaviour on a gate built by BuildEnemyGateLook.
    static Gate* AddTo(const EnemyGateLook& look);

protected:
    void OnStart() override;
    void OnTriggerEnter(pf::Collider* other) override;

private:
    void NearStep(const pf::Vec3& ballPosition) override;
    bool NearStepDrawsOnly() const override { return true; }  // a fade
};
