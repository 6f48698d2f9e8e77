#pragma once
// The entrance of a sub-road: a trigger volume at the sub-road's origin (forward along the road,
// right across it). While the player's ball is inside, a watcher waits for the ball to come over
// the entrance before passing it; then the running state takes the ball off onto the sub-road.
// A half road takes only a ball steered over its entrance; a raised road takes any ball in the
// volume. Each sub-road is taken at most once.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

#include <vector>

class SubPath : public pf::Behaviour {
public:
    static constexpr float kRaisedCheckDist = 100.f;

    bool IsHalfPath = true;
    pf::Transform* transform = nullptr;   // the entrance; own transform when unset
    pf::Transform* endPoint = nullptr;    // the end of the sub-road, forward along the road
    float colliderWidth = 3.6f;
    std::vector<pf::Vec3> path;           // world control points, bezier layout, from the entrance
    bool isTrigger = false;               // taken
    pf::RoutineHandle curCheckCor;

    // How far across the entrance the ball may be and still be taken.
    float CheckDist(float ballScaleX) const;

protected:
    void OnCreate() override;
    void OnTriggerEnter(pf::Collider* other) override;
    void OnTriggerExit(pf::Collider* other) override;

private:
    pf::Routine CheckBall();
    void StopWatcher();
    pf::Ref<pf::Behaviour> watcherHost_;
};
