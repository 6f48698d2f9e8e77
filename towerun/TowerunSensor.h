#pragma once
// The rider's contact with the track: the trigger under the stack through which every track
// piece acts on the rider. It has no state of its own and forwards each call to its rider.
#include "platform/core/Component.h"

class StackBall;
class Towerun;

class TowerunSensor : public pf::Behaviour {
public:
    pf::Ref<Towerun> towerun;

    // The sensor on the object of `collider` (cached), or null.
    static TowerunSensor* Of(pf::Collider* collider);

    void CollectBall(StackBall* ball);
    void CollideWithWall(int lostAmount, int wallHeight, bool isHighRoad);
    void FallOffHighRoad(int fallHeight);
    void FallInLavarPool(float meltDuration);
    void GetOutLavarPool();
    void FallingDown(float fallDuration);
    void ClimbUp();
    void Jump(int height);
    void CollectIceBall(int amount);
};
