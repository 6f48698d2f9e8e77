#pragma once
// The mini-game unlock screen (UICanvasID HomeUnlock), shown once, on the home screen of level 6:
// the mini-games are open. "Go" runs the home screen's mini-game button.
#include "platform/tween/TweenHandle.h"
#include "shell/UICanvas.h"

namespace pf {
class CanvasGroup;
class Text;
}  // namespace pf

class CanvasHomeUnlock : public UICanvas {
public:
    static constexpr float kFadeInSeconds = 0.82f;
    static constexpr float kFadeOutSeconds = 0.32f;

    pf::CanvasGroup* canvasGroup = nullptr;
    pf::Text* nameText = nullptr;  // which mini-games opened
    pf::GameObject* noThanksButton = nullptr;

    void OnOpenCanvas() override;
    void OnClickGotoButton();
    void OnClickNoThanksButton();

    static UICanvas* Template();

private:
    pf::TweenHandle fade_;
    bool closing_ = false;
};
