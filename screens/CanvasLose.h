#pragma once
// The lose screen (UICanvasID Lose), opened by the running state when the ball dies on the track:
// a retry button that reloads the level.
#include "shell/UICanvas.h"

class CanvasLose : public UICanvas {
public:
    static constexpr float kInterstitialDelay = 0.72f;

    pf::Transform* panel = nullptr;
    pf::GameObject* retryButton = nullptr;

    void OnOpenCanvas() override;
    void OnClickRetryButton();
    void ChangeToHome();

    static UICanvas* Template();
};
