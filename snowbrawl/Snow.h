#pragma once
// One snow pile of the arena grid. A standing character's body or held ball touching it while
// the match plays takes it (a new snowball or one more power); it shows again 4.5 s later, grows
// back over 1 s and can be taken again once grown.
#include "platform/core/Component.h"

class Snow : public pf::Behaviour {
public:
    static constexpr float kRespawnDelay = 4.5f;
    static constexpr float kGrowSeconds = 1.f;
    static constexpr float kFullScale = 0.4f;

    pf::Transform* orbBlueTf = nullptr;  // the visible pile
    bool isSpawned = true;

    pf::Transform* Tf() const { return GetTransform(); }
    void Respawn();

protected:
    void OnTriggerEnter(pf::Collider* other) override;
};
