/*
 * Copies a transform's ancestry, node by node with its local rotations, into fixed arrays that two
 * readings can later compare.
 */
#include "platform/core/RotationChain.h"

#include <cstring>

namespace pf {

bool RotationChain::Read(const Transform* transform) {
    depth_ = 0;
    for (const Transform* t = transform; t; t = t->Parent()) {
        if (depth_ == kMaxDepth) {
            // A ninth transform lands here; -1 equals no valid depth, so SameAs fails from either
            // side.
            depth_ = -1;
            return false;
        }
        nodes_[depth_] = t;
        locals_[depth_++] = t->LocalRotation();
    }
    return true;
}

bool RotationChain::SameAs(const RotationChain& other) const {
    if (depth_ < 0 || depth_ != other.depth_) return false;
    for (int i = 0; i < depth_; ++i)
        if (nodes_[i] != other.nodes_[i] || std::memcmp(&locals_[i], &other.locals_[i], sizeof(Quat)) != 0) return false;
    return true;
}

}  // namespace pf
