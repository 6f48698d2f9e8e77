/*
 * Each setter reads the box's whole vector, replaces one component and writes it back, so the
 * other two axes keep their values.
 */
#include "base/ColliderEM.h"

namespace Norvik::ExtensionMethod {
namespace {

// axis is 0 for x, 1 for y, 2 for z; box must not be null.
void SetSizeAxis(pf::BoxCollider* box, int axis, float value) {
    pf::Vec3 size = box->Size();
    size[axis] = value;
    box->SetSize(size);
}

// Same steps as SetSizeAxis, applied to the center, so the box shifts without changing its size.
void SetCenterAxis(pf::BoxCollider* box, int axis, float value) {
    pf::Vec3 center = box->Center();
    center[axis] = value;
    box->SetCenter(center);
}

}  // namespace

void ColliderEM::ChangeBoxColliderSizeX(pf::BoxCollider* box, float x) { SetSizeAxis(box, 0, x); }
void ColliderEM::ChangeBoxColliderSizeY(pf::BoxCollider* box, float y) { SetSizeAxis(box, 1, y); }
void ColliderEM::ChangeBoxColliderSizeZ(pf::BoxCollider* box, float z) { SetSizeAxis(box, 2, z); }
void ColliderEM::ChangeBoxColliderCenterX(pf::BoxCollider* box, float x) { SetCenterAxis(box, 0, x); }
void ColliderEM::ChangeBoxColliderCenterY(pf::BoxCollider* box, float y) { SetCenterAxis(box, 1, y); }
void ColliderEM::ChangeBoxColliderCenterZ(pf::BoxCollider* box, float z) { SetCenterAxis(box, 2, z); }

}  // namespace Norvik::ExtensionMethod
