#pragma once
// The mini-game select screen (UICanvasID SelectMiniGame), opened from the main home screen: two
// cards side by side (Towerun, Snowbrawl) with their levels, lock covers and "new" badges, arrows
// to slide between them and play buttons that switch to the chosen scene.
#include "shell/UICanvas.h"

namespace pf {
class Image;
class Text;
}  // namespace pf

class CanvasSelectMiniGame : public UICanvas {
public:
    static constexpr int MINI_GAME_AMOUNT = 2;
    static constexpr float DISTANCE = 1400.f;
    static constexpr float kRightSeconds = 0.3f, kLeftSeconds = 0.5f;
    static constexpr int kTowerunLevel = 3, kSnowbrawlLevel = 6;  // main levels (+1) that open them
    static constexpr const char* kPlayedTowerunKey = "PRF_1";
    static constexpr const char* kPlayedSnowbrawlKey = "PRF_2";

    pf::GameObject* blockerObj = nullptr;
    pf::GameObject* lockObj1 = nullptr;
    pf::GameObject* lockObj2 = nullptr;
    pf::Transform* listGameTf = nullptr;
    pf::Image* leftImg = nullptr;
    pf::Image* rightImg = nullptr;
    pf::Text* stackBallLvTmp = nullptr;
    pf::Text* snowBrawlLvTmp = nullptr;
    pf::GameObject* newMini_1_Object = nullptr;
    pf::GameObject* newMini_2_Object = nullptr;
    int miniGameIndex = 0;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;
    void ButtonBack();
    void ButtonPlay();
    void ButtonPlay1();
    void ButtonPlay2();
    void ButtonLeft();
    void ButtonRight();

    static UICanvas* Template();

private:
    void Slide(float by, float seconds);
};
