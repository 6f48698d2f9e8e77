#pragma once
// One-axis setter of a screen element's anchored position.
#include "platform/ui/RectTransform.h"

namespace Norvik::ExtensionMethod {

class RectTransformEM {
public:
    RectTransformEM() = delete;

    static void ChangeAnchorPositionX(pf::RectTransform* rect, float x);
};

}  // namespace Norvik::ExtensionMethod
