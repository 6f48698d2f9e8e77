/*
 * Builds a vector from three components, in x, y, z order.
 */
#pragma once
#include "platform/core/Transform.h"

class Vector3Pot {
public:
    Vector3Pot() = delete;
    static pf::Vec3 GetVector3(float x, float y, float z) { return pf::Vec3(x, y, z); }
};
