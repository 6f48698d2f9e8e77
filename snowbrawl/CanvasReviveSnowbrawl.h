#pragma once
// The revive offer (UICanvasID ReviveSnowbrawl), once per match to a player who is not first: a
// rewarded ad adds 15 s of clock; declining (shown after 1.5 s) or a failed ad ends the match.
#include "platform/tween/TweenHandle.h"
#include "shell/UICanvas.h"

class CanvasReviveSnowbrawl : public UICanvas {
public:
    static constexpr float kPulse = 1.2f, kPulseSeconds = 0.5f, kNoThanksDelay = 1.5f;

    pf::Transform* buttonTf = nullptr;
    pf::GameObject* nothanksObj = nullptr;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;
    void ButtonRevive();
    void ButtonNoThanks();

    static UICanvas* Template();

private:
    pf::TweenHandle pulse_;
    bool asking_ = false;  // a rewarded ad is on its way: the buttons wait for it
};
