#pragma once
// The heads-up display over the running level (UICanvasID GamePlay): level number, settings
// button, money counter and the power-boost bar. It stays open under the home screen and through
// the run and the ending; other parts switch its layout and update its money figure.
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Gradient.h"
#include "platform/tween/TweenHandle.h"
#include "shell/UICanvas.h"

#include <functional>

namespace pf {
class Image;
class RectTransform;
class Text;
}  // namespace pf
class FlyRewardSpawner;

class CanvasGameplay : public UICanvas {
public:
    static constexpr float kPulseScale = 1.6f;
    static constexpr float kPulseSeconds = 0.4f;
    static constexpr float kPowerSeconds = 0.32f;
    static constexpr float kPowerSnap = 0.99f;      // above this the bar fills at once
    static constexpr float kPowerBarRestX = 200.f;  // anchored x of the bar until it is pulled in
    static constexpr float kPullFromX = 142.f, kPullToX = -142.f, kPullSeconds = 0.82f;
    static constexpr float kCoinSpawnSeconds = 0.1f, kCoinFlySeconds = 0.4f;

    FlyRewardSpawner* rewardSpawner = nullptr;
    pf::RectTransform* tempRectTransform = nullptr;   // turns a world point into a screen point
    pf::RectTransform* moneyRectTransform = nullptr;  // where flying coins land
    pf::Text* moneyText = nullptr;
    pf::Text* LevelText = nullptr;
    pf::GameObject* settingButtonObj = nullptr;
    pf::GameObject* levelTextObj = nullptr;
    pf::GameObject* moneyObject = nullptr;
    pf::Transform* moneyIcon = nullptr;
    pf::AnimationCurve animCurve = DefaultPulseCurve();  // back to the start size at its end
    pf::RectTransform* powerBarRect = nullptr;
    pf::Image* powerBarImage = nullptr;
    pf::Image* fireImage = nullptr;
    pf::Gradient powerBarColor = DefaultPowerColors();
    pf::TweenHandle curZoomTween, curUpdatePowerTween, curPullTween;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;

    void OnClickSettingButton();
    // Saved money, plain decimal.
    void UpdateMoneyText();
    // "等级." and the saved level + 1.
    void UpdateLevelText();
    // Saved money + `amount` (what the player will hold once the level's earnings are paid;
    // nothing is stored), then a pulse of the coin.
    void UpdateFakeMoneyText(int amount);
    // Completes a running pulse, then grows the coin to 1.6 times its scale and back in 0.4 s.
    void BounceMoneyIcon();
    void DisableOnHome();
    void DisableOnRunning();
    void DisableOnBonusState();
    // The power bar empty, at its rest place, in the gradient's first colour.
    void Setup();
    void UpdatePowerValue(float fraction);
    void UpdatePowerValueNoSmooth(float fraction);
    void PullPowerBar();
    // A coin from a world point to the money counter; `onArrive` runs when it lands.
    void FlyReward(const pf::Vec3& worldPosition, std::function<void()> onArrive);

    // The screen's template (the layout at the 1080×1920 reference).
    static UICanvas* Template();
    // Points the runner's, the shell's and the level manager's HUD hooks at this screen type.
    static void InstallHooks();
    static pf::AnimationCurve DefaultPulseCurve();
    static pf::Gradient DefaultPowerColors();

protected:
    void OnCreate() override;

private:
    void SetPowerColor(float at);
};
