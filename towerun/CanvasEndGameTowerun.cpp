/*
 * Settles a won run and leads on to the next level. OnOpenCanvas updates the saved record and pays
 * the base reward before either button is used, so the buttons decide only whether an extra comes
 * on top. The claim path and the no-thanks path both end in ChangeToHome, which lets one scene
 * reload through. Template builds the widgets and stores them in the fields that the other
 * methods, here and in the base class, work on. Button and ad callbacks hold a pf::Ref and look
 * the screen up again when they run, because they can run long after they were made.
 */
#include "towerun/CanvasEndGameTowerun.h"

#include "base/Timer.h"
#include "data/Catalogue.h"
#include "data/DataManager.h"
#include "data/Payout.h"
#include "monetization/AdCalls.h"
#include "monetization/CheckAdsReward.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "runner/PlayerCon.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"
#include "shell/GameManagerHost.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"
#include "towerun/CameraManager.h"
#include "towerun/LevelManagerTowerun.h"
#include "towerun/TowerunAnalytics.h"

#include <cmath>
#include <string>

namespace {

using pf::Vec2;
using pf::Vec4;
constexpr int kSortOrder = 40;

void Sound(SoundType type) {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(type);
}

}  // namespace

// These limits equal the inner zone edges in Template, ±90 and ±250. Change both together, or the
// factor painted under the pointer no longer agrees with the one worked out from its position.
CanvasEndGameTowerun::CanvasEndGameTowerun() {
    maxX1 = 90;
    maxX2 = 250;
}

int CanvasEndGameTowerun::Percent(int played, int gap) { return Catalogue::UnlockPercent(played, gap); }

bool CanvasEndGameTowerun::CheckShowAds() { return AdCalls::CheckShowAds(); }

// Gives kNoBall when there is no live record, so callers need no check of their own for missing
// data.
BallId CanvasEndGameTowerun::GetCurrentTargetUnlockBall() {
    const GameData* data = DataManager::LiveRecord();
    return data ? Catalogue::GetCurrentTargetUnlockBall(*data) : Catalogue::kNoBall;
}

void CanvasEndGameTowerun::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    GameData* data = DataManager::LiveRecord();
    if (!data) return;
    // Sent before the index moves on below, so the report carries the level just won: finishing
    // index 4 reports 4 and then saves 5.
    TowerunAnalytics::SendEnd(data->towerun_LevelIndex, true, &data->levelCheckPointEnd_1);
    if (CheckShowAds()) {
        // Pausing comes before the ad call, so that even a callback that runs at once finds a
        // pause to undo.
        if (GameManager* game = GameManager::Ins()) game->PauseGame();
        AdCalls::ShowInterstitial("End game ", [] {
            if (GameManager* game = GameManager::Ins()) game->UnpauseGame();
        });
    }
    const BallProgress progress = Catalogue::CompleteLevel(*data, AdCalls::BallUnlockGap());
    data->towerun_LevelIndex += 1;  // the next scene load builds the next level

    pf::Time().timeScale = 1.f;
    // A claim leaves the pointer's tween paused and goingHome set; both are put back here so that
    // the screen starts fresh each time it opens.
    if (pointerAnim.IsActive()) pointerAnim.Play();
    goingHome = false;
    ResetForOpening();

    const LevelManagerTowerun* levels = LevelManagerTowerun::Instance.Get();
    // Copied once, so the payout below and the later count-up in UpdateMoneyEarned use the same
    // number even if the level manager's total changes meanwhile. Without a level manager the run
    // counts as 0 coins.
    earned_ = levels ? levels->EarnedMoney : 0;
    finalBonus = Payout::FinalBonus(data->incomeMoneyValue, earned_);
    // The base reward is saved before anything is shown, so it is kept whichever button the player
    // picks and however an ad ends.
    data->money = Payout::AddMoney(data->money, finalBonus);
    ShowReward(progress);

    AdCalls::ReShowBanner();
    if (CameraManager* cams = CameraManager::Instance.Get()) {
        if (cams->modelCam) cams->modelCam->enabled = true;
        if (cams->mainCam) cams->mainCam->enabled = false;
    }
    if (UIManager* ui = UIManager::Ins()) ui->CloseUI(UICanvasID::GameplayTowerun);
}

// The percentage text hangs on the canvas, not on the bar, so hiding the bar alone would leave it
// standing; both objects are switched together.
void CanvasEndGameTowerun::ShowProgressGroup(bool shown) {
    if (ImageObject) ImageObject->SetActive(shown);
    if (ProgressText) ProgressText->SetActive(shown);
}

void CanvasEndGameTowerun::SetFill(float fraction) {
    if (ballImage) ballImage->fillAmount = fraction;
}

void CanvasEndGameTowerun::UpdateMoneyEarned() {
    const GameData* data = DataManager::LiveRecord();
    const int level = data ? data->incomeMoneyValue : 0;
    // Counts to the run's raw coins, not to finalBonus. The income factor is passed along
    // separately as text, and the flag before it is false at income level 0.
    CountUp(earned_, level != 0, Shortest(PlayerCon::IncomeFor(level)));
}

void CanvasEndGameTowerun::OnClickClaimButton() {
    if (goingHome) return;
    Sound(SoundType::StoreItemClick);
    pointerAnim.Pause();  // the multiplier freezes where the pointer stands
    // Runs the frame update by hand after the pause, so that moneyBonus belongs to the spot where
    // the pointer stopped and not to the frame before. The result is then copied, because the ad's
    // callback comes later and must pay what was on show at the tap.
    OnUpdate();
    const int bonus = moneyBonus;
    const pf::Ref<CanvasEndGameTowerun> self(this);
    auto home = [self] {
        if (CanvasEndGameTowerun* s = self.Get()) s->ChangeToHome();
    };
    // The first callback pays and then leaves; the second leaves without paying. Both go through
    // the same `home` step, so the player is taken onwards either way.
    AdCalls::ShowRewardedAd(
        "Claim more money endgame",
        [self, home, bonus] {
            if (CanvasEndGameTowerun* s = self.Get()) s->PayClaim(bonus);
            home();
        },
        home);
}

void CanvasEndGameTowerun::PayClaim(int bonus) {
    if (GameData* data = DataManager::LiveRecord()) data->money = Payout::AddMoney(data->money, bonus);
}

void CanvasEndGameTowerun::OnClickNoThanksButton() {
    if (goingHome) return;
    Sound(SoundType::StoreClick);
    ChangeToHome();
}

// The flag is set before the timer starts, so further taps during the 0.15 s wait do nothing and
// one reload is scheduled. The timer's callback captures nothing of this screen and so does not
// depend on it still existing.
void CanvasEndGameTowerun::ChangeToHome() {
    if (goingHome) return;
    goingHome = true;
    Timer::Schedule(GameManagerHost(), kReloadDelay, [] {
        if (MiniGameManager* switcher = MiniGameManager::Instance.Get()) switcher->ReloadCurrentScene();
    });
}

UICanvas* CanvasEndGameTowerun::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasEndGameTowerun", kSortOrder);
    auto* end = canvas->Owner()->AddComponent<CanvasEndGameTowerun>();
    const pf::Ref<CanvasEndGameTowerun> self(end);
    pf::Image* back = pf::ui::MakeImage(canvas, "Back", Vec2(0.f), Vec4(0.16f, 0.12f, 0.3f, 1.f));
    back->Rect()->Stretch();

    pf::ui::TextLook title;
    title.size = 104.f;
    title.color = pf::ui::kGold;
    pf::Text* won = pf::ui::MakeText(canvas, "TOWER CASHED!", title, Vec2(1000.f, 180.f));
    won->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -260.f), Vec2(1000.f, 180.f));

    // The next ball's progress: a turning light behind a bar that fills.
    pf::Image* light = pf::ui::MakeIcon(canvas, "\xE2\x9C\xB9", Vec2(520.f), Vec4(1.f, 0.85f, 0.3f, 0.35f));  // ✹
    light->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 380.f), Vec2(520.f));
    light->raycastTarget = false;
    end->lightTrans = light->GetTransform();
    const pf::ui::Bar bar = pf::ui::MakeBar(canvas, "BallProgress", Vec2(600.f, 70.f), Vec4(0.f, 0.f, 0.f, 0.45f), pf::ui::kGreen);
    bar.track->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 380.f), Vec2(600.f, 70.f));
    end->ballImage = bar.fill;
    end->ImageObject = bar.track->Owner();
    pf::ui::TextLook pctLook;
    pctLook.size = 64.f;
    end->percentage = pf::ui::MakeText(canvas, "0%", pctLook, Vec2(400.f, 100.f));
    end->percentage->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 290.f), Vec2(400.f, 100.f));
    end->ProgressText = end->percentage->Owner();

    // The reward and the income badge.
    pf::ui::TextLook moneyLook;
    moneyLook.size = 110.f;
    moneyLook.color = pf::ui::kGold;
    end->moneyEarnedText = pf::ui::MakeText(canvas, "0", moneyLook, Vec2(600.f, 150.f));
    end->moneyEarnedText->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 120.f), Vec2(600.f, 150.f));
    pf::Image* badge = pf::ui::MakePanel(canvas, "Multiple", Vec2(220.f, 90.f), Vec4(0.9f, 0.35f, 0.2f, 1.f), 45.f);
    badge->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(330.f, 120.f), Vec2(220.f, 90.f));
    end->moneyMultipleText = pf::ui::MakeText(badge, "x 1", {}, Vec2(0.f));
    end->moneyMultipleObject = badge->Owner();

    // The multiplier bar with its swinging pointer: ×2 | ×3 | ×5 | ×3 | ×2.
    pf::GameObject* strip = pf::ui::MakeObject("MultiplierBar", canvas);
    strip->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -90.f), Vec2(900.f, 90.f));
    const float edges[] = {-450.f, -250.f, -90.f, 90.f, 250.f, 450.f};
    const char* labels[] = {"x2", "x3", "x5", "x3", "x2"};
    const Vec4 colours[] = {{0.35f, 0.6f, 1.f, 1.f}, {0.3f, 0.8f, 0.35f, 1.f}, {1.f, 0.75f, 0.15f, 1.f},
                            {0.3f, 0.8f, 0.35f, 1.f}, {0.35f, 0.6f, 1.f, 1.f}};
    for (int i = 0; i < 5; ++i) {
        // Each zone is centred between its two edges and drawn 6 narrower to leave a gap. The
        // first runs from -450 to -250: w is 200, the centre is -350 and the image is 194 wide.
        // The pointer turns at ±400, so it stays inside the outer zones.
        const float w = edges[i + 1] - edges[i];
        pf::Image* zone = pf::ui::MakeImage(strip->GetComponent<pf::RectTransform>(), labels[i], Vec2(w, 90.f), colours[i]);
        zone->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.5f * (edges[i] + edges[i + 1]), 0.f), Vec2(w - 6.f, 90.f));
        zone->raycastTarget = false;
        pf::ui::MakeText(zone, labels[i], {}, Vec2(0.f));
    }
    pf::Image* needle = pf::ui::MakeIcon(strip->GetComponent<pf::RectTransform>(), "\xE2\x96\xBC", Vec2(80.f));  // ▼
    // The tween reads its starting value from the needle, so this position sets the left end of
    // the swing. It travels from -400 to 400 in 0.9 s and back in another 0.9 s, without end.
    needle->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(-kPointerSwing, 80.f), Vec2(80.f));
    needle->raycastTarget = false;
    end->pointer = needle->Rect();
    pf::RectTransform* p = end->pointer;
    end->pointerAnim = pf::Tween::To([p] { return p->AnchoredPosition().x; },
                                     [p](float x) { p->SetAnchoredPosition(Vec2(x, p->AnchoredPosition().y)); }, kPointerSwing,
                                     kPointerSeconds)
                           .SetEase(pf::Ease::InOutSine)
                           .SetLoops(-1, pf::LoopType::Yoyo)
                           .SetTarget(p);

    pf::ui::ButtonLook claim;
    claim.label.size = 64.f;
    end->claimButton = pf::ui::MakeButton(canvas, "", Vec2(640.f, 180.f), claim, [self] {
        if (CanvasEndGameTowerun* e = self.Get()) e->OnClickClaimButton();
    });
    end->claimButton->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -300.f), Vec2(640.f, 180.f));
    pf::Image* play = pf::ui::MakeIcon(end->claimButton, "\xE2\x96\xB6", Vec2(60.f));  // ▶
    play->Rect()->Place(Vec2(0.f, 0.5f), Vec2(70.f, 0.f), Vec2(60.f));
    CheckAdsReward::AddTo(end->claimButton, play);
    pf::ui::TextLook claimLook;
    claimLook.size = 70.f;
    // The button's own label is left empty; the amount is a separate text, kept in moneyClaimText
    // so that it can be rewritten as the offer changes.
    end->moneyClaimText = pf::ui::MakeText(end->claimButton, "0", claimLook, Vec2(420.f, 120.f));

    pf::ui::ButtonLook plain;
    plain.face = Vec4(0.f, 0.f, 0.f, 0.f);
    plain.edgeDepth = 0.f;
    plain.label.size = 54.f;
    pf::Button* nothanks = pf::ui::MakeButton(canvas, "No thanks", Vec2(420.f, 110.f), plain, [self] {
        if (CanvasEndGameTowerun* e = self.Get()) e->OnClickNoThanksButton();
    });
    nothanks->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -480.f), Vec2(420.f, 110.f));
    end->nothanksButton = nothanks->Owner();

    pf::Image* blocker = pf::ui::MakeDim(canvas, 0.f);
    end->BlockPanel = blocker->Owner();
    blocker->Owner()->SetActive(false);
    return end;
}
