/*
 * Waits for the home canvas, gives it kSettleSeconds to settle and then opens one screen, once.
 * The choice is read only when OpenNow runs from a later update, so a caller can still set
 * cheatPanel after Create returns.
 */
#include "app/ScreenOpener.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "runner/LevelManager.h"
#include "screens/CanvasHome.h"
#include "screens/MKTCheatCanvas.h"
#include "shell/UIManager.h"

ScreenOpener* ScreenOpener::Create(UICanvasID screen) {
    pf::GameObject* go = pf::GameObject::Create("ScreenOpener");
    pf::SurviveLoads(go);
    auto* opener = go->AddComponent<ScreenOpener>();
    opener->screen = screen;
    return opener;
}

void ScreenOpener::OnUpdate() {
    if (done_) return;
    UIManager* ui = UIManager::Ins();
    if (!ui || !ui->IsUICanvasOpened(UICanvasID::Home)) return;
    // Unscaled time keeps the wait going when the time scale is 0. With steps of 0.25 s the total
    // goes 0.25, 0.5, 0.75, and the third one passes 0.6.
    waited_ += pf::Time().unscaledDeltaTime;
    if (waited_ < kSettleSeconds) return;
    done_ = true;
    OpenNow();
}

void ScreenOpener::OpenNow() {
    if (cheatPanel) {
        if (MKTCheatCanvas* cheat = pf::FindObjectOfType<MKTCheatCanvas>()) cheat->OnCLickToogle();
        return;
    }
    UIManager* ui = UIManager::Ins();
    CanvasHome* home = ui->GetUICanvas<CanvasHome>(UICanvasID::Home);
    switch (screen) {
        case UICanvasID::Home: return;
        case UICanvasID::BallShop: home->OnClickBallShopButton(); return;
        case UICanvasID::AlphabetShop: home->OnClickAlphabetShopButton(); return;
        case UICanvasID::Setting: home->OnClickSettingButton(); return;
        case UICanvasID::EndGame:
            // Earnings already made are kept; the sample is put in before the screen opens.
            if (LevelManager* levels = LevelManager::Ins(); levels && levels->EarnedMoney == 0) levels->EarnedMoney = kSampleEarnings;
            ui->CloseAllUI();
            break;
        default: break;
    }
    ui->OpenUI(screen);
}
