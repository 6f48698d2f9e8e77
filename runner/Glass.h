#pragma once
// A glass pane across the road: the ball smashes it (sound, a heavy pulse, shards at the ball).
// It fades in as the ball comes near.
#include "platform/core/Component.h"
#include "runner/NearbyPieces.h"
#include "data/Looks.h"

namespace pf {
class MeshRenderer;
}

class Glass : public pf::Behaviour, private NearbyPieces::Client {
public:
    Glass() { SetNoFrameSteps(); }  // stepped near the ball only
    static constexpr float kDefaultAlpha = 0.35f;

    pf::GameObject* rootObject = nullptr;  // the pane destroyed on contact; own object when unset
    pf::MeshRenderer* glassRenderere = nullptr;
    pf::Transform* transform = nullptr;    // fade distance; own transform when unset
    Color color{1.f};
    float defaultAlpha = kDefaultAlpha;

protected:
    void OnStart() override;
    void OnTriggerEnter(pf::Collider* other) override;

private:
    void NearStep(const pf::Vec3& ballPosition) override;
    bool NearStepDrawsOnly() const override { return true; }  // a fade
};
