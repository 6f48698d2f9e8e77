#pragma once
// The Towerun heads-up display (GameplayTowerun): settings button, level label, money, and the
// "+N" texts that rise over the screen as balls and coins come in.
#include "shell/UICanvas.h"

#include <string>
#include <vector>

namespace pf {
class RectTransform;
class Text;
}  // namespace pf

class CanvasGameplayTowerun : public UICanvas {
public:
    static constexpr float kSlide = 400.f;
    static constexpr float kSlideSeconds = 1.f;
    static constexpr float kBonusRise = 200.f;
    static constexpr float kBonusSeconds = 1.f;

    pf::RectTransform* settingRT = nullptr;
    pf::RectTransform* levelRT = nullptr;
    pf::Text* levelText = nullptr;
    pf::RectTransform* bonusParent = nullptr;  // where the "+" texts are made
    int bonusCount = 0;                         // "+" texts shown so far

    void OnOpenCanvas() override;
    void ButtonSettings();
    // Slides the settings button and the level label 400 to the left in 1 s.
    void OnStartRunning();
    // "+amount" rising to 200 and fading out in 1 s.
    void SpawnBonus(int amount);

    static UICanvas* Template();

private:
    // Risen texts are kept for the next ones: one that already shows the same number is drawn
    // again without being typeset again.
    pf::Text* IdleBonusText(const std::string& text);
    std::vector<pf::Ref<pf::Text>> bonusTexts_;
};
