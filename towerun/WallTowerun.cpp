/*
 * Builds a wall's trigger box and its stack of blocks once, on creation, and turns a contact into
 * a call on the rider's sensor. Type and height must therefore be set before creation to shape the
 * wall.
 */
#include "towerun/WallTowerun.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "runner/Feedback.h"
#include "towerun/TowerunSensor.h"
#include "towerun/levels/TowerunGeometry.h"

using TowerunGeometry::kPitch;

void WallTowerun::OnCreate() { Spawn(); }

void WallTowerun::Spawn() {
    // The depth below is scaled from the collider's current size, so a second pass would thicken
    // the wall again and double its blocks.
    if (spawned_) return;
    spawned_ = true;
    if (!boxCollider) boxCollider = GetComponent<pf::BoxCollider>();
    if (!boxCollider) boxCollider = Owner()->AddComponent<pf::BoxCollider>();
    boxCollider->SetTrigger(true);
    const WallSpan span = SpanOf(wallType);
    const float height = float(wallHeight) * kPitch;
    const pf::Vec3 size = boxCollider->Size();
    boxCollider->SetSize({span.width, height, size.z * kDepthScale});
    // The box stands on the road: a wall of 2 is 3.8525 high with its centre at 1.92625.
    boxCollider->SetCenter({span.centre, 0.5f * height, boxCollider->Center().z});
    if (!blockTemplate) return;
    for (int i = 0; i < wallHeight; ++i) {
        pf::GameObject* block = blockTemplate();
        if (!block) continue;
        pf::Transform* t = block->GetTransform();
        t->SetParent(GetTransform(), false);
        t->SetLocalPosition({span.centre, float(i) * kPitch, 0.f});
        const pf::Vec3 s = t->LocalScale();
        t->SetLocalScale({span.width * s.x, s.y * kDepthScale, s.z * kDepthScale});
    }
}

void WallTowerun::OnTriggerEnter(pf::Collider* other) {
    // A wall of no height has no blocks and takes nothing.
    if (wallHeight == 0) return;
    if (ballLost == 0) ballLost = wallHeight;
    TowerunSensor* sensor = TowerunSensor::Of(other);
    if (!sensor) return;
    Feedback::Sound(SoundType::ObstacleBump);
    sensor->CollideWithWall(ballLost, wallHeight, isHighRoad);
}
