#pragma once
// The upgrade offer (UICanvasID UpgradePopup): the shield and power upgrades, for money or a
// rewarded ad (the first level of each is free), leading on to the end-of-level screen. No flow
// of the game opens it; it is opened only through its own Open.
#include "platform/core/Routine.h"
#include "shell/UICanvas.h"

namespace pf {
class Text;
}

class CanvasUpgradePopup : public UICanvas {
public:
    static constexpr float kNoThanksDelay = 2.92f;

    pf::Text* shieldLevelText = nullptr;
    pf::Text* shieldCostText = nullptr;
    pf::GameObject* shieldCostObject = nullptr;
    pf::GameObject* shieldFreeObject = nullptr;
    pf::GameObject* shieldButton = nullptr;
    pf::Text* powerLevelText = nullptr;
    pf::Text* powerCostText = nullptr;
    pf::GameObject* powerCostObject = nullptr;
    pf::GameObject* powerFreeObject = nullptr;
    pf::GameObject* powerButton = nullptr;
    pf::Text* moneyText = nullptr;
    pf::GameObject* noThanksButton = nullptr;
    pf::Transform* panel = nullptr;
    int shieldCost = 0, powerCost = 0;

    void OnOpenCanvas() override;
    void OnClickShieldButton();
    void OnClickPowerButton();
    void OnClickNoThanksButton();
    void Setup();
    void SetupShieldButton();
    void SetupPowerButton();
    void UpdateMoneytext();

    static UICanvas* Template();

private:
    // Shared by both buttons: the level field, its price, the analytics key and the ad placement.
    void Buy(int& level, int price, const char* key, const char* placement);
    static void ToEndScreen();
    pf::RoutineHandle pending_;
};
