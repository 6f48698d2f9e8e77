#pragma once
// The Towerun lose screen (LoseTowerun): a retry that plays the same level again.
#include "shell/UICanvas.h"

namespace pf {
class Button;
}

class CanvasLoseTowerun : public UICanvas {
public:
    static constexpr float kReloadDelay = 0.15f;

    pf::Button* retryButton = nullptr;

    void Open() override;
    void OnOpenCanvas() override;
    void ButtonRetry();

    static UICanvas* Template();

private:
    bool retrying_ = false;
};
