// The endings reach the gameplay HUD through their links; both sit on the floor below the scenes.
#include "scenes/EndingHud.h"

#include "endings/EndingLinks.h"
#include "screens/CanvasGameplay.h"
#include "shell/UIManager.h"

namespace scenes {
namespace {

CanvasGameplay* LiveHud() {
    UIManager* ui = UIManager::Ins();
    return ui ? ui->GetUICanvas<CanvasGameplay>(UICanvasID::GamePlay) : nullptr;
}

}  // namespace

void LinkEndingsToHud() {
    EndingLinks::updateFakeMoneyText = [](int amount) {
        if (CanvasGameplay* hud = LiveHud()) hud->UpdateFakeMoneyText(amount);
    };
    EndingLinks::disableOnBonusState = [] {
        if (CanvasGameplay* hud = LiveHud()) hud->DisableOnBonusState();
    };
    EndingLinks::flyReward = [](const pf::Vec3& at, std::function<void()> onArrive) {
        if (CanvasGameplay* hud = LiveHud()) hud->FlyReward(at, std::move(onArrive));
    };
}

}  // namespace scenes
