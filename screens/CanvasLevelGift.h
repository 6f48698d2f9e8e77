#pragma once
// The level gift (UICanvasID LevelGift): the first available ball given for free, with an offer
// to equip it now. No flow of the game opens it (the home screen hides its gift button); it is
// opened only through its own Open, and needs a ball in state Lock.
#include "platform/core/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "screens/ScreenKit.h"
#include "shell/UICanvas.h"

namespace pf {
class Animator;
class Text;
}  // namespace pf

class CanvasLevelGift : public UICanvas {
public:
    static constexpr float kGrowSeconds = 0.82f;
    static constexpr float kButtonsDelay = 3.f;   // real time
    static constexpr float kSoundDelay = 2.2f;
    static constexpr float kLightSeconds = 5.f;
    static constexpr const char* ANIM_OPEN_GIFT = "Gift_Popup_Anim";

    pf::Transform* BackGroundRect = nullptr;
    pf::Transform* lightRect = nullptr;
    ScreenKit::IconView ballImage;
    pf::Text* ballText = nullptr;
    pf::GameObject* NothanksButtonObject = nullptr;
    pf::GameObject* EquipNowButtonObject = nullptr;
    pf::Ref<pf::Animator> anim;
    pf::TweenHandle curLightTween;
    bool given = false;  // this opening gave a ball

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;
    void OnCLickEquipNowButton();
    void OnClickNoThanksButton();
    void OnClickExitButton();

    static UICanvas* Template();

private:
    void CancelTasks();
    pf::RoutineHandle buttonsTask_, soundTask_;
    pf::TweenHandle grow_;
};
