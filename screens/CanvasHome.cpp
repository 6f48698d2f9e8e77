/*
 * Runs the screen between levels: it shows the saved progress, sells the upgrades for money or a
 * rewarded ad, and leads to the shops, the settings and the run itself. Opening it also opens the
 * gameplay HUD underneath, shows the level and the ball, and recomputes prices and badges from the
 * saved record. The purchase handlers depend on that, since they compare money with the price
 * cached by the last Update…Button() call. A purchase changes the record, saves it, then refreshes
 * the buttons. Closing keeps the HUD when a run has begun and closes it otherwise. Template()
 * builds the layout, whose object names the panel's animation clips refer to.
 */
#include "screens/CanvasHome.h"

#include "base/Timer.h"
#include "data/CalculateUpgradeCost.h"
#include "data/GameData.h"
#include "data/PrefKeys.h"
#include "monetization/AdCalls.h"
#include "monetization/CheckAdsReward.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "monetization/AnalyticsManager.h"
#include "runner/LevelManager.h"
#include "runner/MapInstance.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "screens/CanvasGameplay.h"
#include "screens/ClickablePanelOnStart.h"
#include "screens/ScreenKit.h"
#include "screens/ScreenLinks.h"
#include "shell/CanvasFlashScreen.h"
#include "shell/EffectPool.h"
#include "shell/Effect.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace ScreenKit;
using pf::Vec2;
using pf::Vec4;

namespace {

// Rounds to a fixed number of decimals, so 1.5 with two decimals reads "1.50". Output beyond the
// 32-byte buffer is cut, not overrun.
std::string Fixed(float value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, double(value));
    return text;
}

// Shows the price and the affordable count, or the ad badge when the money does not reach it.
void ShowPrice(int money, int price, pf::GameObject* costGO, pf::Text* costText, const std::string& priceText,
               pf::GameObject* timeGO, pf::Text* timeText, int times, pf::GameObject* offerGO) {
    // Money equal to the price is enough, the same test as in the click handlers. The two must
    // agree, or a button showing a price could start an ad.
    const bool affordable = money >= price;
    Show(costGO, affordable);
    Show(timeGO, affordable);
    ShowAdBadge(offerGO, !affordable);
    // The price and the count are hidden in this case, so their old texts can stay until the next
    // refresh.
    if (!affordable) return;
    if (costText) costText->SetText(priceText);
    if (timeText) timeText->SetText(std::to_string(times));
}

}  // namespace

std::string CanvasHome::InitScoreText(int playerScore) { return "+ " + std::to_string(playerScore) + " score"; }

// Shows the present multiplier and the next, such as "x1.10 -> x1.15". The step of 0.05 is written
// here and not taken from IncomeFor(), so a change to the income formula needs a change here too.
std::string CanvasHome::IncomeText(int incomeMoneyValue) {
    const float income = PlayerCon::IncomeFor(incomeMoneyValue);
    return "x" + Fixed(income, 2) + " -> x" + Fixed(income + 0.05f, 2);
}

std::string CanvasHome::PowerText(int boostLevel) { return Fixed(PlayerCon::PowerTimeFor(boostLevel), 1) + " second"; }

// Also runs on each return from a shop or another screen, so it undoes whatever the last visit
// left: hidden level objects, a locked panel, a faded animation and outdated prices.
void CanvasHome::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    UIManager* ui = UIManager::Ins();
    GameManager* game = GameManager::Ins();
    if (ui) {
        if (game && game->isFlashScreen) {
            if (auto* flash = ui->OpenUI<CanvasFlashScreen>(UICanvasID::FlashScreen)) flash->FlashOut();
            // Cleared at once, so the fade-out plays for one opening only; later openings take the
            // branch that just closes the flash screen.
            game->isFlashScreen = false;
            // The flash screen stays open while it fades and is closed after the delay. The
            // manager is looked up again then, because it may be gone by that time.
            Timer::ScheduleSupreme(kFlashOutClose, [] {
                if (UIManager* u = UIManager::Ins()) u->CloseUI(UICanvasID::FlashScreen);
            });
        } else {
            ui->CloseUI(UICanvasID::FlashScreen);
        }
        canvasGameplay = ui->OpenUI(UICanvasID::GamePlay);
        // Must follow OpenUI(): the HUD's own opening shows its settings button and level, which
        // would double those of this screen.
        if (auto* hud = dynamic_cast<CanvasGameplay*>(canvasGameplay.Get())) hud->DisableOnHome();
    }
    ShowLevelObjects(true);

    // Undoes the lock that OnStartClick() puts on the panel; without this the buttons would stay
    // dead after a run.
    if (panelGroup) {
        panelGroup->interactable = true;
        panelGroup->blocksRaycasts = true;
    }
    // Decides which buttons exist at this level. The calls after it fill in their figures, and in
    // doing so set the costs that the click handlers charge.
    SetupButton();
    UpdateMoneyText();
    UpdateInitScoreButton();
    UpdateIncomeButton();
    UpdatePowerButton();
    UpdateLevelText();
    SetupLevelGiftButton();
    CheckAlphaAvailable();
    CheckBallAvailable();

    AdCalls::ShowBanner();
    AdCalls::HideMRECs();
    // Puts back the panel's full alpha and the row's height, which "Home Panel" left at 0 and -420
    // when the last run started.
    if (pf::Animator* anim = panelAnim.Get()) anim->Play("Home Normal");
    StartHandSway();
}

void CanvasHome::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    // The hand's tween loops without end, so it has to be stopped here.
    curHandMoveTween.Kill();
    const PlayerCon* player = PlayerCon::Ins();
    // After a tap to start the HUD is needed for the run and stays open. When a shop replaces this
    // screen no run is on, and the HUD closes with it.
    if (player && player->IsRunning()) return;
    if (UIManager* ui = UIManager::Ins()) ui->CloseUI(UICanvasID::GamePlay);
}

// Hides the map, the ending and the ball while a shop is open, and shows them again when this
// screen opens. Each part is skipped if it does not exist yet.
void CanvasHome::ShowLevelObjects(bool shown) {
    if (LevelManager* levels = LevelManager::Ins()) {
        if (levels->CurMap) Show(levels->CurMap->Owner(), shown);
        // Ending objects are shown only for a map whose ending is not Original, but hiding is
        // passed on in every case, even without a map. So an Original map shown again makes no
        // call here, and hidden makes one with false.
        if (levels->CurMap && levels->CurMap->endType != EndLevelType::Original) ScreenLinks::Call(ScreenLinks::showEndingObjects, shown);
        else if (!shown) ScreenLinks::Call(ScreenLinks::showEndingObjects, false);
    }
    if (PlayerCon* player = PlayerCon::Ins(); player && player->playerBall) Show(player->playerBall->Owner(), shown);
}

void CanvasHome::StartHandSway() {
    // Opening the screen twice must not leave two tweens moving the same hand.
    curHandMoveTween.Kill();
    if (!handRect) return;
    SetAnchorX(handRect, kHandFromX);
    // Yoyo with -1 loops runs back and forth until the handle is killed, so the start position has
    // to be set first.
    curHandMoveTween =
        TweenAnchorX(handRect, kHandToX, kHandSeconds).SetEase(pf::Ease::InOutSine).SetLoops(-1, pf::LoopType::Yoyo).SetUpdate(true);
}

// Chooses the visible buttons from the saved, zero-based level: 0 is the first level played and
// has no upgrades or shops, 1 shows the mini-games locked, 2 unlocks them with a one-time pointer,
// and higher levels show the normal set.
void CanvasHome::SetupButton() {
    const GameData* data = Record();
    // Without a record the screen falls back to the layout of the first level, with nothing to
    // buy.
    const int level = data ? data->level : 0;
    const bool first = level == 0;
    Show(InitScoreButtonObject, !first);
    Show(IncomeButtonObject, !first);
    Show(AlphaShopObject, !first);
    Show(BallShopObject, !first);
    Show(PowerButtonObject, false);
    if (first) {
        Show(plusInitScoreGO, false);
        Show(minigameLockObj, false);
        Show(DarkPanel, false);
        // With the upgrade row hidden, the tap-to-start area can use its space too. Only the
        // bottom edge moves; the left, right and top offsets are passed back unchanged.
        if (clickRect) clickRect->SetOffsets(Vec2(clickRect->OffsetMin().x, kLevelZeroTapBottom), clickRect->OffsetMax());
    } else {
        // PowerAppearProShow() slides these two buttons aside, so they are put back in their
        // two-button places.
        SetAnchorX(InitRect, -kUpgradeX);
        SetAnchorX(IncomeRect, kUpgradeX);
        if (level == 1) {
            Show(plusInitScoreGO, true);
            Show(minigameLockObj, true);
            Show(DarkPanel, false);
        } else if (level == 2) {
            Show(minigameLockObj, false);
            // The key's presence is the flag, whatever its value. It is written before the overlay
            // shows, so the overlay appears on the first visit at this level and not on later
            // ones.
            const bool firstTime = !PrefKeys::PRF_FirstUnlockBall.Has();
            if (firstTime) PrefKeys::PRF_FirstUnlockBall.Set(1);
            Show(DarkPanel, firstTime);
        } else {
            Show(plusInitScoreGO, true);
            Show(minigameLockObj, false);
            Show(DarkPanel, false);
        }
    }
    // The unlock screen opens once, at exactly this level. The key is set first, so coming back to
    // this screen does not open it again.
    if (level == kMiniGameUnlockLevel && !PrefKeys::PRF_UL_mini.Has()) {
        PrefKeys::PRF_UL_mini.Set(1);
        if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::HomeUnlock);
    }
}

void CanvasHome::UpdateMoneyText() {
    const GameData* data = Record();
    if (moneyText) moneyText->SetText(std::to_string(data ? data->money : 0));
}

void CanvasHome::UpdateLevelText() {
    const GameData* data = Record();
    if (LevelText) LevelText->SetText("等级." + std::to_string((data ? data->level : 0) + 1));
}

// Refreshes the text and also initScoreCost, the price OnClickInitScoreButton() will charge. It
// must run after each change of playerScore or money. Without a record the old price and text
// stay.
void CanvasHome::UpdateInitScoreButton() {
    const GameData* data = Record();
    if (!data) return;
    initScoreCost = CalculateUpgradeCost::GetInitScoreCost(data->playerScore);
    if (InitScoreLevelText) InitScoreLevelText->SetText(InitScoreText(data->playerScore));
    ShowPrice(data->money, initScoreCost, initScoreCostGO, InitScoreCostText, std::to_string(initScoreCost) + " $",
              initTimeObject, initTimeText, CalculateUpgradeCost::GetInitUpgradeTimes(), initScoreOfferGO);
    // The "+2" belongs to the ad offer, which gives two points where money buys one, so it shows
    // just when the price is out of reach.
    Show(plus10InitScoreObject, data->money < initScoreCost);
}

// Sets incomeCost for the click handler along with the texts, so it has to follow each change of
// the income level or the money.
void CanvasHome::UpdateIncomeButton() {
    const GameData* data = Record();
    if (!data) return;
    incomeCost = CalculateUpgradeCost::GetIncomeCost(data->incomeMoneyValue);
    if (IncomeLevelText) IncomeLevelText->SetText(IncomeText(data->incomeMoneyValue));
    ShowPrice(data->money, incomeCost, incomeCostGO, IncomeCostText, std::to_string(incomeCost) + "$", incomeTimeObject,
              incomeTimeText, CalculateUpgradeCost::GetIncomeUpgradeTimes(), incomeOfferGO);
}

// Keeps powerCost in step with the saved boost level in the same way. It runs even while the power
// button is hidden.
void CanvasHome::UpdatePowerButton() {
    const GameData* data = Record();
    if (!data) return;
    powerCost = CalculateUpgradeCost::GetBoosterCost(data->boostLevel);
    if (PowerLevelText) PowerLevelText->SetText(PowerText(data->boostLevel));
    ShowPrice(data->money, powerCost, powerCostGO, PowerCostText, std::to_string(powerCost) + "$", powerTimeObject,
              powerTimeText, CalculateUpgradeCost::GetPowerUpgradeTimes(), powerOfferGO);
}

// Refreshes all three upgrades whichever was bought: paying for one can put the others out of
// reach and turn their price into an ad offer. Only the button passed as `anim` plays its press.
void CanvasHome::RefreshAfterPurchase(pf::Animator* anim) {
    UpdateInitScoreButton();
    UpdateIncomeButton();
    UpdatePowerButton();
    UpdateMoneyText();
    CheckAlphaAvailable();
    if (anim) anim->SetTrigger("click");
}

void CanvasHome::GlowAtBall() {
    PlayerCon* player = PlayerCon::Ins();
    EffectPool* pool = EffectPool::Ins();
    if (!player || !player->playerBall || !pool) return;
    // Uses the model's pivot if the ball has one, else the ball's own transform.
    pf::Transform* pivot = player->playerBall->modelPivot ? player->playerBall->modelPivot : player->playerBall->GetTransform();
    // The glow starts at the ball and is then made its child, so it moves along with it. Nothing
    // happens if the pool has none to give.
    if (Effect* glow = pool->Pop(EffectType::UpgradeGlowUp, pivot->Position(), pf::Quat(1.f, 0.f, 0.f, 0.f)))
        glow->GetTransform()->SetParent(pivot, true);
}

namespace {

// Changes just the ball standing in the level. The saved score is the caller's business, so both
// must be given the same amount.
void GrowBall(int amount) {
    if (PlayerCon* player = PlayerCon::Ins(); player && player->playerBall) player->playerBall->UpdateScore(amount);
}

}  // namespace

// One press has two outcomes: with enough money it buys one point at once; otherwise it asks for a
// rewarded ad and the points come later, in the callback.
void CanvasHome::OnClickInitScoreButton() {
    Sound(SoundType::NewItemUnlock);
    Vibrate(pf::HapticKind::HeavyImpact);
    GameData* data = Record();
    if (!data) return;
    // Uses the price shown on the button, not a fresh one. With a price of 100, money of 100 buys
    // the point and leaves 0.
    if (data->money >= initScoreCost) {
        data->money -= initScoreCost;
        data->playerScore += 1;
        // Saved before the effects, so the payment and the point are stored together whatever
        // happens on screen afterwards.
        SaveNow();
        GrowBall(1);
        RefreshAfterPurchase(initAnim.Get());
        AnalyticsManager::g_upgrade("start_level", std::to_string(data->playerScore));
        GlowAtBall();
        return;
    }
    // The ad may end after this screen has gone, so the callback holds a checked reference and
    // fetches the record again instead of keeping `data`.
    const pf::Ref<CanvasHome> self(this);
    AdCalls::ShowRewardedAd("Upgrade Init score", [self] {
        GameData* d = Record();
        CanvasHome* home = self.Get();
        if (!d) return;
        // No money is taken, and the ad gives two points: a score of 5 becomes 7. The reward is
        // stored and the ball grows before the test for a live screen, so a closed screen does not
        // cost the player the points.
        d->playerScore += 2;
        SaveNow();
        GrowBall(2);
        if (!home) return;
        home->RefreshAfterPurchase(home->initAnim.Get());
        AnalyticsManager::g_upgrade("start_level_ads", std::to_string(d->playerScore));
        home->GlowAtBall();
    });
}

// Works like the start score, but an ad gives the same single level that money buys, and the ball
// is not touched.
void CanvasHome::OnClickIncomeButton() {
    Sound(SoundType::NewItemUnlock);
    Vibrate(pf::HapticKind::HeavyImpact);
    GameData* data = Record();
    if (!data) return;
    if (data->money >= incomeCost) {
        data->money -= incomeCost;
        data->incomeMoneyValue += 1;
        SaveNow();
        RefreshAfterPurchase(incomeAnim.Get());
        AnalyticsManager::g_upgrade("income", std::to_string(data->incomeMoneyValue));
        return;
    }
    const pf::Ref<CanvasHome> self(this);
    AdCalls::ShowRewardedAd("Upgrade income", [self] {
        GameData* d = Record();
        if (!d) return;
        // Credited and saved without needing the screen. Only the refresh below depends on it
        // still being there.
        d->incomeMoneyValue += 1;
        SaveNow();
        if (CanvasHome* home = self.Get()) home->RefreshAfterPurchase(home->incomeAnim.Get());
        AnalyticsManager::g_upgrade("income_ads", std::to_string(d->incomeMoneyValue));
    });
}

// Money buys one boost level and an ad gives two, so a level of 3 becomes 4 or 5. Both ways save
// before the button is refreshed.
void CanvasHome::OnClickPowerButton() {
    Sound(SoundType::NewItemUnlock);
    Vibrate(pf::HapticKind::HeavyImpact);
    GameData* data = Record();
    if (!data) return;
    if (data->money >= powerCost) {
        data->money -= powerCost;
        data->boostLevel += 1;
        SaveNow();
        RefreshAfterPurchase(powerAnim.Get());
        AnalyticsManager::g_upgrade("power", std::to_string(data->boostLevel));
        return;
    }
    const pf::Ref<CanvasHome> self(this);
    AdCalls::ShowRewardedAd("Upgrade power", [self] {
        GameData* d = Record();
        if (!d) return;
        d->boostLevel += 2;
        SaveNow();
        // The new level and the price that goes with it reach the button here; if the screen has
        // closed, its next opening does the same.
        if (CanvasHome* home = self.Get()) home->RefreshAfterPurchase(home->powerAnim.Get());
        AnalyticsManager::g_upgrade("power_ads", std::to_string(d->boostLevel));
    });
}

// Offers an ad for extra score on the ball in the level. Neither the record nor the save is
// touched, unlike with the upgrades.
void CanvasHome::OnClickPlusScoreButton() {
    const pf::Ref<CanvasHome> self(this);
    AdCalls::ShowRewardedAd("Plus init score temp", [self] {
        PlayerCon* player = PlayerCon::Ins();
        if (!player || !player->playerBall) return;
        // The ball keeps the bonus in a field of its own as well as in its score, which the next
        // line raises by the same amount.
        player->playerBall->plusInitScore = kPlusInitScore;
        player->playerBall->UpdateScore(kPlusInitScore);
        if (CanvasHome* home = self.Get()) home->GlowAtBall();
    });
}

void CanvasHome::OnStartClick() {
    // When the switch to running is refused, the screen stays fully usable and nothing else
    // changes.
    if (!PlayerCon::SwitchToRunning()) return;
    pf::Log::Info("CanvasHome: the run starts");
    if (panelGroup) {
        // The buttons are still visible while they fade, so they are cut off from input first;
        // otherwise a late press could open a shop or buy an upgrade during the run.
        panelGroup->interactable = false;
        panelGroup->blocksRaycasts = false;
    }
    if (pf::Animator* anim = panelAnim.Get()) anim->Play("Home Panel");
    const pf::Ref<CanvasHome> self(this);
    // Closing waits so that the panel's fade can be seen. The player is running by then, so
    // OnCloseCanvas() leaves the HUD open.
    Timer::Schedule(this, kCloseAfterStart, [self] {
        if (CanvasHome* home = self.Get()) home->Close();
    });
}

void CanvasHome::OnClickAlphabetShopButton() {
    // The level would show behind the shop. It comes back through OnOpenCanvas() when the player
    // returns here.
    ShowLevelObjects(false);
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::AlphabetShop);
    Sound(SoundType::StoreClick);
    // No run is on, so closing takes the HUD away too. The shop has been opened by then.
    Close();
}

// Same order as for the other shop: level hidden, shop opened, this screen closed.
void CanvasHome::OnClickBallShopButton() {
    ShowLevelObjects(false);
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::BallShop);
    Sound(SoundType::StoreClick);
    Close();
}

// Pauses before the settings open. This screen stays open under them.
void CanvasHome::OnClickSettingButton() {
    Sound(SoundType::StoreClick);
    if (GameManager* game = GameManager::Ins()) game->PauseGame();
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::Setting);
}

void CanvasHome::ButtonMiniGame() {
    // Pressing the button answers the one-time overlay, so it goes away even when no game can be
    // opened.
    Show(DarkPanel, false);
    const GameData* data = Record();
    // Levels 0 and 1 are turned away here, in line with the lock shown at level 1, because the
    // lock picture itself does not stop presses.
    if (!data || data->level <= 1) return;
    UIManager* ui = UIManager::Ins();
    if (!ui) return;
    // Looks the screen up before opening it, so a build without it logs a warning instead of
    // asking for a missing screen.
    if (ui->UICanvasReferenceDict.count(UICanvasID::SelectMiniGame)) ui->OpenUI(UICanvasID::SelectMiniGame);
    else pf::Log::Warning("CanvasHome: the mini-game select screen is not in this build");
}

void CanvasHome::OnClickDarkPanel() { Show(DarkPanel, false); }

void CanvasHome::OnClickLevelGiftButton() {
    Sound(SoundType::StoreClick);
    if (isLevelGiftAvailable) return;
    Vibrate(pf::HapticKind::MediumImpact);
    // The gift answers a press with a shake and a light buzz as long as it is not available.
    if (pf::Animator* anim = levelGiftAnim.Get()) anim->SetTrigger("jiggle");
}

void CanvasHome::SetupLevelGiftButton() { Show(LevelGiftButtonObject, false); }

// Shows the dot only when a random unlock is possible: the money covers its cost and at least one
// item is still locked. With everything unlocked, no amount of money brings it up.
void CanvasHome::CheckAlphaAvailable() {
    const GameData* data = Record();
    bool anyLocked = false;
    if (data)
        for (const auto& [id, state] : data->itemState.Entries()) anyLocked = anyLocked || state == ItemState::Lock;
    Show(AlphaNotify, data && data->money >= AdCalls::RandomCost() && anyLocked);
}

// The dot stays for as long as the record lists at least one ball to announce.
void CanvasHome::CheckBallAvailable() {
    const GameData* data = Record();
    Show(BallNotify, data && !data->notifyBall.empty());
}

// Makes room for the power button and brings it in, then the HUD's power bar. The steps begin at
// 0.92 s (the two buttons slide left), 1.74 s (the power button rises), 2.89 s (the bar is pulled)
// and 3.83 s (input returns).
void CanvasHome::PowerAppearProShow() {
    // Swallows presses while the buttons move. The last callback hides it again, so a sequence cut
    // short before its end would leave the screen blocked.
    Show(blockPanel, true);
    if (pf::Animator* anim = panelAnim.Get()) anim->SetEnabled(false);
    SetAnchorX(InitRect, -kUpgradeX);
    SetAnchorX(IncomeRect, kUpgradeX);
    // Below the bottom edge, where it waits out of sight for its turn.
    SetAnchorY(powerRect, -500.f);
    auto* hud = dynamic_cast<CanvasGameplay*>(canvasGameplay.Get());
    // Parks the bar well beyond the right edge, farther than its usual rest at 200, until
    // PullPowerBar() takes it over.
    if (hud && hud->powerBarRect) SetAnchorX(hud->powerBarRect, 500.f);
    // A show still running would move the same buttons, so it is stopped before the new one is
    // built.
    powerShow_.Kill();
    const pf::Ref<CanvasHome> self(this);
    pf::SequenceHandle seq = pf::Tween::Sequence();
    // The targets -300 and 0 leave 300 free for the power button: the buttons are 280 wide, so the
    // three stand in a row with gaps of 20. Join makes both slide at the same time.
    seq.AppendInterval(0.92f)
        .Append(TweenAnchorX(InitRect, -300.f, 0.82f).SetEase(pf::Ease::OutSine))
        .Join(TweenAnchorX(IncomeRect, 0.f, 0.82f).SetEase(pf::Ease::OutSine))
        .AppendCallback([self] {
            // Brings the hidden button nearer just before its rise to 420, so less of the 0.83 s
            // is spent off the screen.
            if (CanvasHome* home = self.Get()) SetAnchorY(home->powerRect, -300.f);
        })
        .Append(TweenAnchorY(powerRect, 420.f, 0.83f).SetEase(pf::Ease::OutSine))
        .AppendInterval(0.32f)
        .AppendCallback([self] {
            CanvasHome* home = self.Get();
            auto* h = home ? dynamic_cast<CanvasGameplay*>(home->canvasGameplay.Get()) : nullptr;
            // The pull takes 0.82 s and the interval after it 0.94 s, so the bar has settled
            // before input returns.
            if (h) h->PullPowerBar();
        })
        .AppendInterval(0.94f)
        .AppendCallback([self] {
            CanvasHome* home = self.Get();
            if (!home) return;
            Show(home->blockPanel, false);
            if (pf::Animator* anim = home->panelAnim.Get()) anim->SetEnabled(true);
        });
    seq.SetTarget(Owner());
    powerShow_ = seq;
}

// --- the layout -----------------------------------------------------------------------------------

namespace {

constexpr Vec4 kOrange{1.f, 0.6f, 0.18f, 1.f};
constexpr Vec4 kTeal{0.16f, 0.72f, 0.72f, 1.f};
constexpr float kRowY = 165.f;  // the upgrade row sits just above the banner

// Target of the alpha curves in the clips; an object without a canvas group is left alone.
void SetGroupAlpha(pf::GameObject* go, float alpha) {
    if (auto* group = go->GetComponent<pf::CanvasGroup>()) group->alpha = alpha;
}

// Moves only the y of the row, so the places of the buttons inside it are not disturbed.
void SetRowY(pf::GameObject* go, float y) {
    if (auto* rect = go->GetComponent<pf::RectTransform>()) SetAnchorY(rect, y);
}

// "Home Normal" holds the buttons in place; "Home Panel" fades them out and drops the upgrade row.
void AddPanelStates(pf::Animator* anim) {
    auto normal = std::make_shared<pf::AnimationClipDef>();
    normal->name = "Home Normal";
    // A single key at time 0 holds its value, so playing this clip is enough to undo the other
    // one. The paths must match the names "Panel" and "Upgrades" given in Template().
    normal->AddFloat(SetGroupAlpha, {{0.f, 1.f}}, "Panel");
    normal->AddFloat(SetRowY, {{0.f, 0.f}}, "Panel/Upgrades");
    auto panel = std::make_shared<pf::AnimationClipDef>();
    panel->name = "Home Panel";
    // The fade and the drop both take 0.45 s, and the row ends 420 units lower, off its place
    // above the banner.
    panel->AddFloat(SetGroupAlpha, {{0.f, 1.f}, {0.45f, 0.f}}, "Panel");
    panel->AddFloat(SetRowY, {{0.f, 0.f}, {0.45f, -420.f, pf::KeyInterp::Smooth}}, "Panel/Upgrades");
    anim->AddState("Home Normal", normal);
    anim->AddState("Home Panel", panel);
}

// A red dot at a button's top-right corner.
pf::GameObject* Dot(pf::Component* button, Vec2 at) {
    pf::Image* dot = pf::ui::MakeImage(button, "Notify", Vec2(54.f), kRed, pf::Shape2D::Circle);
    dot->Rect()->Place(Vec2(1.f), at, Vec2(54.f));
    // The dot covers a corner of its button; presses there must still reach the button.
    dot->raycastTarget = false;
    pf::ui::MakeIcon(dot, "!", Vec2(36.f));
    return dot->Owner();
}

// Carries the pieces of one upgrade button from the builder to Template(), which copies them into
// the screen's fields. It holds plain pointers and deletes nothing.
struct UpgradeParts {
    pf::GameObject* object;
    pf::RectTransform* rect;
    pf::Animator* anim;
    pf::Text* level;
    Badge cost;
    Badge offer;
    pf::GameObject* time;
    pf::Text* timeText;
};

// Builds one upgrade button with empty figures; the Update…Button() methods fill them in on
// opening. It is placed at the middle of the row, and the caller then moves it to its own x.
UpgradeParts UpgradeButton(pf::Component* parent, const char* name, const char* title, const char* glyph, Vec4 face,
                           std::function<void()> onClick) {
    const Vec2 size(280.f, 300.f);
    pf::Button* button = ScreenKit::Button(parent, "", size, face, std::move(onClick));
    button->Owner()->SetName(name);
    button->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, kRowY), size);
    UpgradeParts parts{};
    parts.object = button->Owner();
    parts.rect = button->Rect();
    // The trigger's name must stay "click", which RefreshAfterPurchase() fires.
    parts.anim = AddPressAnim(button->Owner(), "click");
    pf::Text* head = pf::ui::MakeText(button, title, Look(44.f), Vec2(280.f, 60.f));
    head->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -40.f), Vec2(280.f, 60.f));
    pf::Image* icon = pf::ui::MakeIcon(button, glyph, Vec2(56.f));
    icon->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -92.f), Vec2(56.f));
    icon->glyphOutline = 3.f;
    icon->glyphOutlineColor = pf::ui::kOutline;
    parts.level = pf::ui::MakeText(button, "", Look(40.f), Vec2(290.f, 56.f));
    parts.level->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 125.f), Vec2(290.f, 56.f));
    parts.cost = PriceBadge(button, Vec2(230.f, 70.f));
    parts.cost.object->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 55.f), Vec2(230.f, 70.f));
    parts.offer = AdBadge(button, Vec2(230.f, 70.f), "FREE");
    // The ad badge lies exactly over the price badge. ShowPrice() shows one of the two, so they
    // never appear together after a refresh.
    parts.offer.object->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 55.f), Vec2(230.f, 70.f));
    WatchAdBadge(button, parts.offer);
    pf::Image* bubble = pf::ui::MakeImage(button, "Times", Vec2(76.f), kRed, pf::Shape2D::Circle);
    bubble->Rect()->Place(Vec2(1.f), Vec2(24.f, 24.f), Vec2(76.f));
    // The bubble sticks out over the corner and must not take presses from the button.
    bubble->raycastTarget = false;
    parts.time = bubble->Owner();
    parts.timeText = pf::ui::MakeText(bubble, "0", Look(42.f));
    return parts;
}

// Builds a square button with a large glyph above a caption. `anchor` is a fraction of the parent
// and `at` the distance from it, so (0, 0.62) with (130, 0) sits 130 units in from the left edge
// at 62% of the height.
pf::Button* SideButton(pf::Component* parent, const char* name, const std::string& glyph, const std::string& label,
                       Vec4 face, Vec2 anchor, Vec2 at, std::function<void()> onClick) {
    const Vec2 size(190.f, 190.f);
    pf::Button* button = ScreenKit::Button(parent, "", size, face, std::move(onClick));
    button->Owner()->SetName(name);
    button->Rect()->Place(anchor, at, size);
    pf::Image* icon = pf::ui::MakeIcon(button, glyph, Vec2(100.f));
    icon->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -18.f), Vec2(100.f));
    icon->glyphOutline = 4.f;
    icon->glyphOutlineColor = pf::ui::kOutline;
    pf::Text* text = pf::ui::MakeText(button, label, Look(36.f), Vec2(190.f, 50.f));
    text->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 18.f), Vec2(190.f, 50.f));
    return button;
}

}  // namespace

// Creates the layout from back to front and fills in the fields. Objects made later lie above
// earlier ones, so the tap area comes first and the blocking panel last.
UICanvas* CanvasHome::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasHome", kScreenOrder);
    pf::GameObject* root = canvas->Owner();
    auto* home = root->AddComponent<CanvasHome>();
    home->canvas = canvas;

    // The tap-to-start area lies under every button.
    pf::Image* tap = pf::ui::MakeImage(canvas, "ClickRect", Vec2(0.f), Vec4(0.f));
    tap->Rect()->SetAnchors(Vec2(0.f), Vec2(1.f));
    // Leaves 470 units free at the bottom for the upgrades and 260 at the top for the bar, so a
    // near miss on a button there does not start the run.
    tap->Rect()->SetOffsets(Vec2(0.f, 470.f), Vec2(0.f, -260.f));
    home->clickRect = tap->Rect();
    home->clickPanel = tap->Owner()->AddComponent<ClickablePanelOnStart>();
    home->clickPanel->canvas = home;

    pf::GameObject* panel = pf::ui::MakeObject("Panel", canvas);
    panel->GetComponent<pf::RectTransform>()->Stretch();
    // One group for everything that fades: the clips drive its alpha, and the start of a run
    // switches off its input.
    home->panelGroup = panel->AddComponent<pf::CanvasGroup>();
    pf::RectTransform* panelRect = panel->GetComponent<pf::RectTransform>();

    // Tap to start, with the swaying hand.
    pf::Text* hint = pf::ui::MakeText(panelRect, "tap to start", Look(72.f), Vec2(800.f, 110.f));
    hint->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 470.f), Vec2(800.f, 110.f));
    pf::Image* hand = pf::ui::MakeIcon(panelRect, "\xE2\x98\x9D", Vec2(150.f));  // ☝
    // Starts where StartHandSway() also begins its tween.
    hand->Rect()->Place(Vec2(0.5f, 0.f), Vec2(kHandFromX, 580.f), Vec2(150.f));
    hand->glyphOutline = 5.f;
    hand->glyphOutlineColor = pf::ui::kOutline;
    home->handRect = hand->Rect();

    // Top bar: settings, level, money.
    pf::Button* settings = RoundButton(panelRect, "\xE2\x9A\x99", kTopSettingsSize, pf::ui::kBlue, {});  // ⚙
    settings->Rect()->Place(Vec2(0.f, 1.f), kTopSettingsAt, Vec2(kTopSettingsSize));
    Bind(settings, home, &CanvasHome::OnClickSettingButton);
    home->settingButton = settings;
    home->LevelText = pf::ui::MakeText(panelRect, "等级.1", Look(kTopLevelTextSize), kTopLevelSize);
    home->LevelText->Rect()->Place(Vec2(0.5f, 1.f), kTopLevelAt, kTopLevelSize);
    home->moneyText = TopMoneyCounter(panelRect).text;

    // The upgrade row near the bottom (the banner keeps the last 150 units).
    pf::GameObject* row = pf::ui::MakeObject("Upgrades", panelRect);
    pf::RectTransform* rowRect = row->GetComponent<pf::RectTransform>();
    // The row fills the panel and holds nothing but the upgrades, so a clip can lower them all by
    // moving this one object.
    rowRect->Stretch();
    // The button handlers hold this checked reference, so a press that comes after the screen has
    // gone does nothing.
    const pf::Ref<CanvasHome> self(home);
    const UpgradeParts init = UpgradeButton(rowRect, "InitScore", "START", "\xE2\x97\x8F", kOrange, [self] {  // ●
        if (CanvasHome* h = self.Get()) h->OnClickInitScoreButton();
    });
    init.rect->SetAnchoredPosition(Vec2(-kUpgradeX, kRowY));
    home->InitScoreButtonObject = init.object;
    home->InitRect = init.rect;
    home->initAnim = init.anim;
    home->InitScoreLevelText = init.level;
    home->InitScoreCostText = init.cost.text;
    home->initScoreCostGO = init.cost.object;
    home->initScoreOfferGO = init.offer.object;
    home->initTimeObject = init.time;
    home->initTimeText = init.timeText;
    pf::Text* plusTwo = pf::ui::MakeText(init.offer.object->GetComponent<pf::RectTransform>(), "+2", Look(40.f, pf::ui::kGold),
                                         Vec2(80.f, 50.f));
    plusTwo->Rect()->Place(Vec2(1.f, 1.f), Vec2(10.f, 20.f), Vec2(80.f, 50.f));
    // A child of the ad badge, so it disappears together with it as well as by its own switch.
    home->plus10InitScoreObject = plusTwo->Owner();

    const UpgradeParts income = UpgradeButton(rowRect, "Income", "INCOME", "$", kTeal, [self] {
        if (CanvasHome* h = self.Get()) h->OnClickIncomeButton();
    });
    income.rect->SetAnchoredPosition(Vec2(kUpgradeX, kRowY));
    home->IncomeButtonObject = income.object;
    home->IncomeRect = income.rect;
    home->incomeAnim = income.anim;
    home->IncomeLevelText = income.level;
    home->IncomeCostText = income.cost.text;
    home->incomeCostGO = income.cost.object;
    home->incomeOfferGO = income.offer.object;
    home->incomeTimeObject = income.time;
    home->incomeTimeText = income.timeText;

    const UpgradeParts power = UpgradeButton(rowRect, "Power", "POWER", "\xE2\x9A\xA1", kPurple, [self] {  // ⚡
        if (CanvasHome* h = self.Get()) h->OnClickPowerButton();
    });
    // The place it has at the end of PowerAppearProShow(): 300 to the right, at height 420.
    power.rect->SetAnchoredPosition(Vec2(300.f, 420.f));
    home->PowerButtonObject = power.object;
    home->powerRect = power.rect;
    home->powerAnim = power.anim;
    home->PowerLevelText = power.level;
    home->PowerCostText = power.cost.text;
    home->powerCostGO = power.cost.object;
    home->powerOfferGO = power.offer.object;
    home->powerTimeObject = power.time;
    home->powerTimeText = power.timeText;

    // The sides: shops and the one-run boost on the left, the mini-games on the right.
    pf::Button* alpha = SideButton(panelRect, "AlphabetShop", "A", "RIDERS", kPurple, Vec2(0.f, 0.62f), Vec2(130.f, 0.f), {});
    Bind(alpha, home, &CanvasHome::OnClickAlphabetShopButton);
    home->AlphaShopObject = alpha->Owner();
    // The notify dots are children of their shop buttons, so they are hidden with them on the
    // first level.
    home->AlphaNotify = Dot(alpha, Vec2(-5.f, -5.f));
    pf::Button* balls = SideButton(panelRect, "BallShop", "\xE2\x97\x8F", "BALLS", kOrange, Vec2(1.f, 0.62f), Vec2(-130.f, 0.f), {});
    Bind(balls, home, &CanvasHome::OnClickBallShopButton);
    home->BallShopObject = balls->Owner();
    home->BallNotify = Dot(balls, Vec2(-5.f, -5.f));

    pf::Button* plus = ScreenKit::Button(panelRect, "", Vec2(220.f, 120.f), pf::ui::kGreen, {});
    plus->Owner()->SetName("PlusScore");
    plus->Rect()->Place(Vec2(0.f, 0.5f), Vec2(150.f, 0.f), Vec2(220.f, 120.f));
    pf::Text* plusText = pf::ui::MakeText(plus, "+100", Look(48.f), Vec2(130.f, 80.f));
    plusText->Rect()->Place(Vec2(0.f, 0.5f), Vec2(14.f, 0.f), Vec2(130.f, 80.f));
    pf::Image* plusAd = pf::ui::MakeImage(plus, "Play", Vec2(64.f), kPurple, pf::Shape2D::Circle);
    plusAd->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-14.f, 0.f), Vec2(64.f));
    // The picture lies on the button and lets presses through to it.
    plusAd->raycastTarget = false;
    pf::ui::MakeIcon(plusAd, "\xE2\x96\xB6", Vec2(36.f));
    CheckAdsReward::AddTo(plus, plusAd);
    Bind(plus, home, &CanvasHome::OnClickPlusScoreButton);
    home->plusInitScoreGO = plus->Owner();

    pf::Button* mini = SideButton(panelRect, "MiniGame", "\xE2\x98\x85", "GAMES", kTeal, Vec2(1.f, 0.5f), Vec2(-130.f, 0.f), {});  // ★
    Bind(mini, home, &CanvasHome::ButtonMiniGame);
    pf::Image* lock = pf::ui::MakePanel(mini, "Lock", Vec2(190.f), Vec4(0.1f, 0.1f, 0.15f, 0.65f), 40.f);
    // Presses pass through the lock to the button, whose handler checks the level itself.
    lock->raycastTarget = false;
    pf::ui::MakeIcon(lock, "\xF0\x9F\x94\x92", Vec2(80.f));  // 🔒
    pf::Text* lockText = pf::ui::MakeText(lock, "Lv.6", Look(40.f), Vec2(180.f, 50.f));
    lockText->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 35.f), Vec2(180.f, 50.f));
    home->minigameLockObj = lock->Owner();

    pf::Button* gift = RoundButton(panelRect, "\xE2\x9C\xBF", 140.f, kRed, {});  // ✿
    gift->Owner()->SetName("LevelGift");
    gift->Rect()->Place(Vec2(1.f, 1.f), Vec2(-110.f, -280.f), Vec2(140.f));
    Bind(gift, home, &CanvasHome::OnClickLevelGiftButton);
    home->LevelGiftButtonObject = gift->Owner();
    // The trigger name has to match the one OnClickLevelGiftButton() fires.
    home->levelGiftAnim = AddPressAnim(gift->Owner(), "jiggle", true);

    // The one-time overlay: the game dimmed, a hand at the mini-game button (drawn above the dim,
    // so it stays the one thing to press); a tap on the dim only dismisses the overlay.
    pf::Image* dark = pf::ui::MakeDim(canvas, 0.6f);
    dark->Owner()->SetName("DarkPanel");
    // Makes the dim itself pressable, which is how a tap beside the pointed button dismisses it.
    auto* darkButton = dark->Owner()->AddComponent<pf::Button>();
    Bind(darkButton, home, &CanvasHome::OnClickDarkPanel);
    pf::Image* darkHand = pf::ui::MakeIcon(dark, "\xE2\x98\x9B", Vec2(150.f));  // ☛
    darkHand->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-330.f, 0.f), Vec2(150.f));
    home->DarkPanel = dark->Owner();
    home->DarkHandOPbject = darkHand->Owner();
    // Hidden until SetupButton() decides that the overlay is due.
    dark->Owner()->SetActive(false);

    // Fully transparent, yet it takes presses, since raycastTarget is not switched off as it is
    // for the decorations. PowerAppearProShow() uses it as its input lock.
    pf::Image* block = pf::ui::MakeImage(canvas, "BlockPanel", Vec2(0.f), Vec4(0.f));
    block->Rect()->Stretch();
    home->blockPanel = block->Owner();
    block->Owner()->SetActive(false);

    // Sits on the root, so the clip paths start at its child "Panel".
    auto* anim = root->AddComponent<pf::Animator>();
    // Runs on unscaled time, so the panel still animates when the game's time scale is 0.
    anim->updateMode = pf::Animator::UpdateMode::Unscaled;
    AddPanelStates(anim);
    home->panelAnim = anim;
    return home;
}
