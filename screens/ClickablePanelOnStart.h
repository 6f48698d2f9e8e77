#pragma once
// The home screen's tap-to-start area: the first pointer-down after the area is enabled starts the
// level; further presses do nothing until the area is enabled again.
#include "platform/ui/UiBehaviour.h"

class CanvasHome;

class ClickablePanelOnStart : public pf::UiBehaviour {
public:
    pf::Ref<CanvasHome> canvas;
    bool isClick = false;

    bool TakesPress() const override { return true; }
    void OnPointerDown(const pf::PointerEvent& e) override;

protected:
    void OnEnable() override { isClick = false; }
};
