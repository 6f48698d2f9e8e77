#pragma once
// The match result (UICanvasID EndGameSnowbrawl): win or lose banner, the rank and the score; a
// win reports the 50-coin bonus and leads on to the reward screen, a loss reloads the scene.
#include "shell/UICanvas.h"

namespace pf {
class Text;
}

class CanvasEndGameSnowbrawl : public UICanvas {
public:
    static constexpr int kWinBonus = 50;

    pf::GameObject* winBannerObj = nullptr;
    pf::GameObject* loseBannerObj = nullptr;
    pf::GameObject* loseCaptionObj = nullptr;
    pf::Text* rankTmp = nullptr;
    pf::Text* scoreTmp = nullptr;
    pf::Text* bonusTmp = nullptr;
    bool isWin = false;

    void Setup(int rank, int score);
    void ButtonContinue();
    // The interstitial gate of this screen.
    static bool CheckShowAds();

    static UICanvas* Template();
};
