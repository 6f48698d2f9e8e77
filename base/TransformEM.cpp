/*
 * Changes one component of a transform's world position, local position or local scale. Three
 * helpers read the whole vector, replace the indexed component and write the vector back; the
 * public setters pick the helper and the axis index, 0 for x, 1 for y, 2 for z.
 */
#include "base/TransformEM.h"

namespace Norvik::ExtensionMethod {
namespace {

// Under a rotated parent, changing one world axis can change several local ones.
void SetWorldAxis(pf::Transform* t, int axis, float value) {
    pf::Vec3 p = t->Position();
    p[axis] = value;
    t->SetPosition(p);
}

void SetLocalAxis(pf::Transform* t, int axis, float value) {
    pf::Vec3 p = t->LocalPosition();
    p[axis] = value;
    t->SetLocalPosition(p);
}

void SetScaleAxis(pf::Transform* t, int axis, float value) {
    pf::Vec3 s = t->LocalScale();
    s[axis] = value;
    t->SetLocalScale(s);
}

}  // namespace

void TransformEM::ChangePositionX(pf::Transform* t, float x) { SetWorldAxis(t, 0, x); }
// From (1, 2, 3), a y of 5 writes back (1, 5, 3).
void TransformEM::ChangePositionY(pf::Transform* t, float y) { SetWorldAxis(t, 1, y); }
void TransformEM::ChangePositionZ(pf::Transform* t, float z) { SetWorldAxis(t, 2, z); }
void TransformEM::ChangeLocalPositionX(pf::Transform* t, float x) { SetLocalAxis(t, 0, x); }
void TransformEM::ChangeLocalPositionY(pf::Transform* t, float y) { SetLocalAxis(t, 1, y); }
void TransformEM::ChangeLocalPositionZ(pf::Transform* t, float z) { SetLocalAxis(t, 2, z); }
void TransformEM::ChangeLocalScaleX(pf::Transform* t, float x) { SetScaleAxis(t, 0, x); }
void TransformEM::ChangeLocalScaleY(pf::Transform* t, float y) { SetScaleAxis(t, 1, y); }
void TransformEM::ChangeLocalScaleZ(pf::Transform* t, float z) { SetScaleAxis(t, 2, z); }

}  // namespace Norvik::ExtensionMethod
