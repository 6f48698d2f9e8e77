#pragma once
// The local rotations along a transform's chain, from it up to the top of its tree. A world
// rotation read anywhere on the chain (and a rotation set through it) is worked out from these
// alone, so while two readings are equal bit for bit such a step comes out the same again. Rigs
// that re-set their frames every frame use it to skip a step that last changed nothing.
#include "platform/core/Transform.h"

namespace pf {

class RotationChain {
public:
    static constexpr int kMaxDepth = 8;

    // False (and unequal to every reading) when the chain is deeper than kMaxDepth.
    bool Read(const Transform* transform);
    // Same transforms, same rotations bit for bit (a signed zero or a NaN decides too).
    bool SameAs(const RotationChain& other) const;

private:
    int depth_ = -1;
    const Transform* nodes_[kMaxDepth] = {};
    Quat locals_[kMaxDepth];
};

}  // namespace pf
