#pragma once
// The main mode's home screen (UICanvasID Home), over the level's start while the ball waits in
// its idle state: level and money, the tap-to-start area with its swaying hand, the upgrade
// buttons (money or a rewarded ad), the one-run score boost, the two shops, the settings and the
// mini-game button. The game manager opens it after the scene loads; the scene reloads after
// every level, so it opens again for the next one.
#include "platform/tween/TweenHandle.h"
#include "shell/UICanvas.h"

namespace pf {
class Animator;
class Button;
class Canvas;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace pf
class ClickablePanelOnStart;

class CanvasHome : public UICanvas {
public:
    static constexpr float kCloseAfterStart = 1.05f;
    static constexpr float kFlashOutClose = 0.35f;
    static constexpr float kHandFromX = -66.f, kHandToX = 77.f, kHandSeconds = 1.f;
    static constexpr float kUpgradeX = 165.f;           // the two upgrade buttons from level 1 on
    static constexpr float kLevelZeroTapBottom = 200.f;
    static constexpr int kMiniGameUnlockLevel = 5;
    static constexpr int kPlusInitScore = 100;

    // money and level
    pf::Text* moneyText = nullptr;
    pf::Text* LevelText = nullptr;
    // start
    pf::RectTransform* clickRect = nullptr;
    ClickablePanelOnStart* clickPanel = nullptr;
    pf::Ref<pf::Animator> panelAnim;                     // "Home Normal", "Home Panel"
    pf::RectTransform* handRect = nullptr;
    pf::TweenHandle curHandMoveTween;
    // initial-score upgrade
    pf::GameObject* InitScoreButtonObject = nullptr;
    pf::RectTransform* InitRect = nullptr;
    pf::Ref<pf::Animator> initAnim;
    pf::Text* InitScoreLevelText = nullptr;
    pf::Text* InitScoreCostText = nullptr;
    pf::GameObject* initScoreCostGO = nullptr;
    pf::GameObject* initScoreOfferGO = nullptr;
    pf::GameObject* plus10InitScoreObject = nullptr;
    pf::GameObject* initTimeObject = nullptr;
    pf::Text* initTimeText = nullptr;
    // income upgrade
    pf::GameObject* IncomeButtonObject = nullptr;
    pf::RectTransform* IncomeRect = nullptr;
    pf::Ref<pf::Animator> incomeAnim;
    pf::Text* IncomeLevelText = nullptr;
    pf::Text* IncomeCostText = nullptr;
    pf::GameObject* incomeCostGO = nullptr;
    pf::GameObject* incomeOfferGO = nullptr;
    pf::GameObject* incomeTimeObject = nullptr;
    pf::Text* incomeTimeText = nullptr;
    // power upgrade
    pf::GameObject* PowerButtonObject = nullptr;
    pf::RectTransform* powerRect = nullptr;
    pf::Ref<pf::Animator> powerAnim;
    pf::Text* PowerLevelText = nullptr;
    pf::Text* PowerCostText = nullptr;
    pf::GameObject* powerCostGO = nullptr;
    pf::GameObject* powerOfferGO = nullptr;
    pf::GameObject* powerTimeObject = nullptr;
    pf::Text* powerTimeText = nullptr;
    // one-run boost, shops, mini-games, level gift
    pf::GameObject* plusInitScoreGO = nullptr;
    pf::GameObject* AlphaShopObject = nullptr;
    pf::GameObject* BallShopObject = nullptr;
    pf::GameObject* AlphaNotify = nullptr;
    pf::GameObject* BallNotify = nullptr;
    pf::GameObject* minigameLockObj = nullptr;
    pf::GameObject* DarkPanel = nullptr;
    pf::GameObject* DarkHandOPbject = nullptr;
    pf::GameObject* LevelGiftButtonObject = nullptr;
    pf::Ref<pf::Animator> levelGiftAnim;
    bool isLevelGiftAvailable = false;
    // other
    pf::Canvas* canvas = nullptr;
    pf::GameObject* blockPanel = nullptr;
    pf::Button* settingButton = nullptr;
    pf::CanvasGroup* panelGroup = nullptr;               // the buttons fade out with "Home Panel"
    pf::Ref<UICanvas> canvasGameplay;
    // current prices
    int initScoreCost = 0, incomeCost = 0, powerCost = 0;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;

    void OnStartClick();
    void OnClickInitScoreButton();
    void OnClickIncomeButton();
    void OnClickPowerButton();
    void OnClickPlusScoreButton();
    void OnClickAlphabetShopButton();
    void OnClickBallShopButton();
    void OnClickSettingButton();
    void OnClickLevelGiftButton();
    void ButtonMiniGame();
    void OnClickDarkPanel();  // dismisses the one-time overlay

    void UpdateMoneyText();
    void UpdateInitScoreButton();
    void UpdateIncomeButton();
    void UpdatePowerButton();
    void UpdateLevelText();
    void SetupLevelGiftButton();
    void CheckAlphaAvailable();
    void CheckBallAvailable();
    void PowerAppearProShow();
    void SetupButton();

    // Texts of the upgrade buttons, from the upgrade levels.
    static std::string InitScoreText(int playerScore);   // "+ 5 score"
    static std::string IncomeText(int incomeMoneyValue);  // "x1.00 -> x1.05"
    static std::string PowerText(int boostLevel);         // "2.0 second"

    static UICanvas* Template();

private:
    void RefreshAfterPurchase(pf::Animator* anim);
    void ShowLevelObjects(bool shown);
    void StartHandSway();
    void GlowAtBall();
    pf::TweenHandle powerShow_;
};
