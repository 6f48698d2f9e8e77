/*
 * Runs the widgets shared by the mini-game home screens. Opening writes the level, starts the
 * hand's sway and works out the shop badge; closing stops the sway. The badge comes from the live
 * save record at that moment, so a change of money or characters while the screen is up needs
 * another CheckAlphaAvailable. Buttons look up their managers on each press and skip those that
 * are absent.
 */
#include "shell/CanvasHomeMiniGame.h"

#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"

#include <string>

namespace {

// A tween of a rect's anchored x.
pf::TweenHandle SlideX(pf::RectTransform* rect, float to, float seconds) {
    // The setter reads y afresh on each step, so the slide changes x alone.
    return pf::Tween::To([rect] { return rect->AnchoredPosition().x; },
                         [rect](float x) { rect->SetAnchoredPosition(pf::Vec2(x, rect->AnchoredPosition().y)); }, to, seconds)
        .SetTarget(rect);
}

}  // namespace

void CanvasHomeMiniGame::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    // The index counts from 0, so index 0 is shown as level 1.
    if (levelTMP) levelTMP->SetText("等级." + std::to_string(LevelIndex() + 1));
    handTween_.Kill();
    if (handRT) {
        // Put back at the start so that each opening sways between the same ends, -66 and 77, one
        // second each way.
        handRT->SetAnchoredPosition(pf::Vec2(kHandFrom, handRT->AnchoredPosition().y));
        handTween_ = SlideX(handRT, kHandTo, kHandSeconds).SetEase(pf::Ease::InOutSine).SetLoops(-1, pf::LoopType::Yoyo);
    }
    CheckAlphaAvailable();
}

void CanvasHomeMiniGame::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    handTween_.Kill();
}

bool CanvasHomeMiniGame::CHeckAlphaUnlockable() {
    const GameData* data = DataManager::LiveRecord();
    if (!data) return false;
    for (int i = 0; i < EnumCount<ItemId>(); ++i) {
        const ItemState* state = data->itemState.Find(EnumAt<ItemId>(i));
        // An item without an entry in the record does not count as locked.
        if (state && *state == ItemState::Lock) return true;
    }
    return false;
}

void CanvasHomeMiniGame::CheckAlphaAvailable() {
    const GameData* data = DataManager::LiveRecord();
    const bool show = data && data->money >= RandomCost() && CHeckAlphaUnlockable();
    if (AlphaNotify) AlphaNotify->SetActive(show);
}

void CanvasHomeMiniGame::ButtonSettings() {
    if (GameManager* game = GameManager::Ins()) game->PauseGame();
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::Setting);
}

void CanvasHomeMiniGame::ButtonHumanShop() {
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::AlphabetShop);
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(SoundType::StoreClick);
    Close();
}

void CanvasHomeMiniGame::ButtonBack() {
    if (MiniGameManager* switcher = MiniGameManager::Instance.Get()) switcher->ChangeScene(Scene::Game);
}

void CanvasHomeMiniGame::SlideShopAway(std::function<void()> done) {
    if (!shopRT) {
        if (done) done();
        return;
    }
    shopTween_.Kill();
    // The goal is relative to the current place: from 0 it is -400, but a second call made at -150
    // aims for -550.
    shopTween_ = SlideX(shopRT, shopRT->AnchoredPosition().x - kShopSlide, kShopSlideSeconds).SetEase(pf::Ease::Linear);
    if (done) shopTween_.OnComplete(std::move(done));
}
