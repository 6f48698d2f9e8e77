#pragma once
// The no-connection screen: it dims the paused game until the device is reachable again. The
// game manager opens and closes it; it has no behaviour of its own.
#include "shell/UICanvas.h"

class CanvasInet : public UICanvas {
public:
    static constexpr int kSortOrder = 900;  // over every screen but the flash

    static UICanvas* Template();
};
