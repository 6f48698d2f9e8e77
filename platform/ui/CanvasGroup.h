#pragma once
// Settings for everything below this object: alpha multiplies the colour alpha of every graphic
// below (groups nest by multiplying); interactable = false makes every button and slider below
// ignore the pointer (drawn with their disabled tint); blocksRaycasts = false lets the pointer
// pass through them to whatever lies behind.
#include "platform/ui/UiBehaviour.h"

namespace pf {

class CanvasGroup final : public UiBehaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace pf
