/*
 * Forwards a press to the home screen, setting the latch before the call.
 */
#include "screens/ClickablePanelOnStart.h"

#include "screens/CanvasHome.h"

void ClickablePanelOnStart::OnPointerDown(const pf::PointerEvent& /*e*/) {
    if (isClick) return;
    isClick = true;
    if (CanvasHome* home = canvas.Get()) home->OnStartClick();
}
