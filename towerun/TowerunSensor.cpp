/*
 * Passes track contacts on to the rider. A track piece whose trigger is entered looks up the
 * sensor with Of, as WallTowerun does, and calls the method for its effect, which becomes one call
 * on the rider. The rider reference is resolved anew in each call, so with no rider set the
 * contact is dropped without effect.
 */
#include "towerun/TowerunSensor.h"

#include "base/CacheCollider.h"
#include "platform/core/GameObject.h"
#include "towerun/Towerun.h"

TowerunSensor* TowerunSensor::Of(pf::Collider* collider) {
    // Null is a normal answer for a collider without a sensor, so callers must test for it.
    return Norvik::Cache::CacheCollider<TowerunSensor>::Get(collider);
}

void TowerunSensor::CollectBall(StackBall* ball) {
    if (Towerun* rider = towerun.Get()) rider->OnRiderCollectBall(ball);
}
void TowerunSensor::CollideWithWall(int lostAmount, int wallHeight, bool isHighRoad) {
    if (Towerun* rider = towerun.Get()) rider->OnRiderCollideWithWall(lostAmount, wallHeight, isHighRoad);
}
void TowerunSensor::FallOffHighRoad(int fallHeight) {
    if (Towerun* rider = towerun.Get()) rider->FallOffHighRoad(fallHeight);
}
void TowerunSensor::FallInLavarPool(float meltDuration) {
    if (Towerun* rider = towerun.Get()) rider->StartMelting(meltDuration);
}
void TowerunSensor::GetOutLavarPool() {
    if (Towerun* rider = towerun.Get()) rider->StopMelting();
}
void TowerunSensor::FallingDown(float fallDuration) {
    if (Towerun* rider = towerun.Get()) rider->StartFallingDown(fallDuration);
}
void TowerunSensor::ClimbUp() {
    if (Towerun* rider = towerun.Get()) rider->ClimbUp();
}
void TowerunSensor::Jump(int height) {
    if (Towerun* rider = towerun.Get()) rider->Jump(height);
}
void TowerunSensor::CollectIceBall(int amount) {
    if (Towerun* rider = towerun.Get()) rider->StartCollectIceBall(amount);
}
