/*
 * Copies the anchored position, replaces x and writes it back, so y is kept.
 */
#include "base/RectTransformEM.h"

namespace Norvik::ExtensionMethod {

void RectTransformEM::ChangeAnchorPositionX(pf::RectTransform* rect, float x) {
    pf::Vec2 p = rect->AnchoredPosition();
    p.x = x;
    rect->SetAnchoredPosition(p);
}

}  // namespace Norvik::ExtensionMethod
