#pragma once
// What a behaviour hears in OnCollisionEnter/OnCollisionExit: the other side and the contact,
// seen from the receiving side (normals point from the other collider towards this one).
#include "platform/core/Transform.h"

#include <array>

namespace pf {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0.f};      // world space, midway between the two surfaces
    Vec3 normal{0.f};     // from the other collider towards this one
    float separation = 0.f;  // negative while the shapes overlap
};

struct Collision {
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the other collider's body, null when static
    Collider* thisCollider = nullptr;   // the receiving side's collider
    // Other side's linear velocity minus this side's, as they met (before the step resolved it).
    Vec3 relativeVelocity{0.f};
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;  // zero on exit
};

}  // namespace pf
