#pragma once
// The product of two rotations, bit for bit as glm's `a * b` gives it, at less cost: world
// rotations are products along a transform's chain, worked out many times a frame.
#include <glm/gtc/quaternion.hpp>

namespace pf {

glm::quat QuatProduct(const glm::quat& a, const glm::quat& b);

}  // namespace pf
