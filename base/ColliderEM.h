/*
 * Gives trigger handlers and box-resizing code one class of static helpers, with no state of its
 * own.
 */
#pragma once
// Collider helpers: the cached component lookup of trigger handlers and one-axis box setters.
#include "platform/physics/BoxCollider.h"
#include "base/CacheCollider.h"

namespace Norvik::ExtensionMethod {

class ColliderEM {
public:
    ColliderEM() = delete;

    // A null collider gives null. Because an empty answer is kept too, a T added to the object
    // after the first request is not found through here.
    template <class T>
    static T* GetComponentFromCache(pf::Collider* collider) {
        return Norvik::Cache::CacheCollider<T>::Get(collider);
    }

    static void ChangeBoxColliderSizeX(pf::BoxCollider* box, float x);
    static void ChangeBoxColliderSizeY(pf::BoxCollider* box, float y);
    static void ChangeBoxColliderSizeZ(pf::BoxCollider* box, float z);
    static void ChangeBoxColliderCenterX(pf::BoxCollider* box, float x);
    static void ChangeBoxColliderCenterY(pf::BoxCollider* box, float y);
    static void ChangeBoxColliderCenterZ(pf::BoxCollider* box, float z);
};

}  // namespace Norvik::ExtensionMethod
