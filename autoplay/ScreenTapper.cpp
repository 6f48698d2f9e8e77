#include "autoplay/ScreenTapper.h"

#include "monetization/CheckAdsReward.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "screens/CanvasEndGame.h"
#include "screens/CanvasHome.h"
#include "screens/CanvasHomeUnlock.h"
#include "screens/CanvasLose.h"
#include "screens/CanvasPopup.h"
#include "screens/ClickablePanelOnStart.h"
#include "shell/UIManager.h"

bool ScreenTapper::Step() {
    if (!pressed_) return false;
    pf::Input::FeedUp(kPointerId, at_);
    pressed_ = false;
    return true;
}

bool ScreenTapper::Tap(pf::GameObject* element) {
    if (pressed_ || !element || !element->ActiveInHierarchy()) return false;
    auto* rect = element->GetComponent<pf::RectTransform>();
    pf::UiSystem* ui = pf::UiSystem::CurrentOrNull();
    if (!rect || !ui) return false;
    at_ = ui->ScreenPointOf(rect);
    pf::Input::FeedDown(kPointerId, at_);
    pressed_ = true;
    return true;
}

bool ScreenTapper::TapStart() {
    CanvasHome* home = OpenScreen<CanvasHome>(UICanvasID::Home);
    if (!home || !home->clickPanel || home->clickPanel->isClick) return false;
    // Pop-ups over the home screen (the mini-game unlock, the dimmed hand) are dismissed first;
    // only a tap on the start area counts as a start.
    if (auto* unlock = OpenScreen<CanvasHomeUnlock>(UICanvasID::HomeUnlock)) {
        Tap(unlock->noThanksButton);
        return false;
    }
    if (home->DarkPanel && home->DarkPanel->ActiveInHierarchy()) {
        Tap(home->DarkPanel);
        return false;
    }
    return Tap(home->clickRect->Owner());
}

bool ScreenTapper::EndScreensOpen() {
    UIManager* ui = UIManager::Ins();
    return ui && (ui->IsUICanvasOpened(UICanvasID::EndGame) || ui->IsUICanvasOpened(UICanvasID::Lose) ||
                  ui->IsUICanvasOpened(UICanvasID::Popup));
}

namespace {

// A rewarded-ad button takes a touch only while its helper has found a video (a player sees it
// greyed out otherwise).
bool AdReady(const pf::GameObject* button) {
    const CheckAdsReward* check = button ? button->GetComponent<CheckAdsReward>() : nullptr;
    const pf::CanvasGroup* group = check ? check->Group() : nullptr;
    return !check || (group && group->interactable);
}

}  // namespace

bool ScreenTapper::PlayEndScreens(bool takeOffers) {
    if (CanvasPopup* popup = OpenScreen<CanvasPopup>(UICanvasID::Popup)) {
        if (takeOffers && AdReady(popup->keepItButton)) return Tap(popup->keepItButton);
        return Tap(popup->nothanksButton);  // shown 1 s after the popup opens
    }
    if (CanvasLose* lose = OpenScreen<CanvasLose>(UICanvasID::Lose)) return Tap(lose->retryButton);
    if (CanvasEndGame* end = OpenScreen<CanvasEndGame>(UICanvasID::EndGame)) {
        // Both wait for the no-thanks button: the progress and the count-up are over by then.
        if (end->IsPopup || !end->nothanksButton || !end->nothanksButton->ActiveInHierarchy()) return false;
        return Tap(takeOffers && AdReady(end->claimButton) ? end->claimButton : end->nothanksButton);
    }
    return false;
}
