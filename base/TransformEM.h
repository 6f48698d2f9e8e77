#pragma once
// One-axis setters: read the vector, replace one component, write it back.
#include "platform/core/Transform.h"

namespace Norvik::ExtensionMethod {

class TransformEM {
public:
    TransformEM() = delete;

    // World position.
    static void ChangePositionX(pf::Transform* t, float x);
    static void ChangePositionY(pf::Transform* t, float y);
    static void ChangePositionZ(pf::Transform* t, float z);
    // Local position.
    static void ChangeLocalPositionX(pf::Transform* t, float x);
    static void ChangeLocalPositionY(pf::Transform* t, float y);
    static void ChangeLocalPositionZ(pf::Transform* t, float z);
    // Local scale.
    static void ChangeLocalScaleX(pf::Transform* t, float x);
    static void ChangeLocalScaleY(pf::Transform* t, float y);
    static void ChangeLocalScaleZ(pf::Transform* t, float z);
};

}  // namespace Norvik::ExtensionMethod
