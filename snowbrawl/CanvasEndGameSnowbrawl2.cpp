/*
 * Pays out a finished match, then offers a larger payment in exchange for an ad. Opening does the
 * lasting work: it advances the unlock progress, stores the amounts and pays the base bonus, then
 * starts the swinging pointer and the count-up. Claiming freezes the pointer and adds a multiple
 * of the stored bonus; declining adds nothing. Both routes end in ChangeToHome(), which runs once
 * per opening thanks to leaving_ and schedules the scene reload. The base class drives the reward
 * display and calls back through the overrides here.
 */
#include "snowbrawl/CanvasEndGameSnowbrawl2.h"

#include "base/Timer.h"
#include "data/Catalogue.h"
#include "data/DataManager.h"
#include "data/Payout.h"
#include "monetization/AdCalls.h"
#include "monetization/CheckAdsReward.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runner/PlayerCon.h"
#include "shell/AudioManager.h"
#include "shell/CanvasFlashScreen.h"
#include "shell/GameManager.h"
#include "shell/GameManagerHost.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"
#include "snowbrawl/ArenaCameraManager.h"
#include "snowbrawl/CanvasGameplaySnowbrawl.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"


namespace {

using pf::Vec2;
using pf::Vec4;
namespace ui = pf::ui;

// Higher than the 40 used by the result and revive screens.
constexpr int kSortOrder = 45;

// Lets callers pass widget pointers that were never set; null is ignored.
void SetShown(pf::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// Half-widths of the multiplier zones, measured from the bar's centre: up to 70 is the x5 zone, 70
// to 200 is x3, and beyond that x2. Template() draws its cells from these same values, so the
// picture follows a change made here.
CanvasEndGameSnowbrawl2::CanvasEndGameSnowbrawl2() {
    maxX1 = 70;
    maxX2 = 200;
}

int CanvasEndGameSnowbrawl2::UnlockPercent(int levelsPlayed, int gap) { return Catalogue::UnlockPercent(levelsPlayed, gap); }

// The winning title needs a level manager, its match screen and a player rank of 0. If either
// object is missing, the losing title is shown.
void CanvasEndGameSnowbrawl2::ShowTitle() {
    const LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get();
    CanvasGameplaySnowbrawl* match = level ? const_cast<LevelManagerSnowbrawl*>(level)->CanvasGP() : nullptr;
    const bool first = match && match->GetPlayerRank() == 0;
    SetShown(winTitleObj, first);
    SetShown(loseTitleObj, !first);
}

// Opening is not repeatable without effect: each call completes a level in the record and pays the
// bonus again, so it should happen once per match.
void CanvasEndGameSnowbrawl2::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    // Both guards are cleared here, so a screen that is opened again accepts taps again.
    leaving_ = false;
    claimed = false;
    const pf::Ref<CanvasEndGameSnowbrawl2> self(this);
    // With an ad, the game is paused and the title waits for the callback; the rest of this method
    // does not wait. Unpausing stands outside the screen check, so the game resumes even if this
    // screen has gone by then.
    if (AdCalls::CheckShowAds()) {
        if (GameManager* game = GameManager::Ins()) game->PauseGame();
        AdCalls::ShowInterstitial("End game ", [self] {
            if (GameManager* game = GameManager::Ins()) game->UnpauseGame();
            if (CanvasEndGameSnowbrawl2* s = self.Get()) s->ShowTitle();
        });
    } else {
        ShowTitle();
    }
    GameData* data = DataManager::LiveRecord();
    BallProgress progress;  // nothing to show without a record
    // Changes the record as well as returning the progress, which is kept for ShowReward() further
    // down.
    if (data) progress = Catalogue::CompleteLevel(*data, AdCalls::BallUnlockGap());
    ResetForOpening();

    // Read before paying: the payment is itself a money change the level manager counts.
    earned_ = LevelManagerSnowbrawl::InstanceExist() ? LevelManagerSnowbrawl::Instance.Get()->EarnedMoney : 0;
    // Without a record the income level counts as 0, and both the shown income and the bonus are
    // worked out from that same level.
    const int incomeLevel = data ? data->incomeMoneyValue : 0;
    income = PlayerCon::IncomeFor(incomeLevel);
    // The product is rounded down: an income of 1.2 on 37 earned coins gives 44.4, so 44 is paid.
    // The value is kept because a claim multiplies it later.
    finalBonus = Payout::FinalBonus(incomeLevel, earned_);
    if (DataManager* manager = DataManager::Ins()) manager->ChangeMoney(finalBonus);

    if (pointer) {
        // A tween left from an earlier opening has to stop first, or two would write the pointer's
        // x at once. The swing then starts at the left end, -330, and takes 0.9 seconds to reach
        // 330, so a full trip there and back lasts 1.8 seconds.
        swing_.Kill();
        pointer->SetAnchoredPosition(Vec2(-kSwingX, pointer->AnchoredPosition().y));
        pf::RectTransform* p = pointer;
        // Getter and setter work on x alone; the setter reads the current y again and so keeps the
        // height set by the layout.
        swing_ = pf::Tween::To([p] { return p->AnchoredPosition().x; }, [p](float x) { p->SetAnchoredPosition(Vec2(x, p->AnchoredPosition().y)); },
                               kSwingX, kSwingSeconds)
                     .SetEase(pf::Ease::InOutSine)
                     .SetLoops(-1, pf::LoopType::Yoyo)
                     .SetTarget(p->Owner());
    }
    ShowReward(progress);

    // Shown again over the arena: the screen's models draw with the model camera, and the match
    // screen goes.
    AdCalls::ReShowBanner();
    if (ArenaCameraManager* camera = ArenaCameraManager::Instance.Get()) {
        // The two cameras are switched as a pair, model camera on and main camera off; this method
        // does not switch them back.
        if (camera->modelCam) camera->modelCam->enabled = true;
        if (camera->mainCam) camera->mainCam->enabled = false;
    }
    if (UIManager* ui = UIManager::Ins()) ui->CloseUI(UICanvasID::GameplaySnowbrawl);
}

void CanvasEndGameSnowbrawl2::ShowProgressGroup(bool shown) { SetShown(progressGroup, shown); }

void CanvasEndGameSnowbrawl2::SetFill(float fraction) {
    if (ballFill) ballFill->fillAmount = fraction;
}

// Counts up to the coins earned in the match, not to the bonus already paid. The flag passed along
// is true when the income level is not 0, and the text is the income factor in its short form.
void CanvasEndGameSnowbrawl2::UpdateMoneyEarned() {
    const GameData* data = DataManager::LiveRecord();
    CountUp(earned_, data && data->incomeMoneyValue != 0, Shortest(income));
}

// A second tap is ignored through claimed, which stays set until the next opening. A claim is also
// refused once the screen is leaving.
void CanvasEndGameSnowbrawl2::OnClickClaimButton() {
    if (claimed || leaving_) return;
    claimed = true;
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(SoundType::StoreItemClick);
    // Pausing, rather than killing, leaves the pointer where the tap caught it, so the multiplier
    // read after the ad belongs to that position.
    swing_.Pause();
    const pf::Ref<CanvasEndGameSnowbrawl2> self(this);
    AdCalls::ShowRewardedAd(
        "Claim more money endgame",
        [self] {
            CanvasEndGameSnowbrawl2* s = self.Get();
            if (!s) return;
            // Added on top of the bonus paid at opening: with a bonus of 40 and a multiplier of 5,
            // this adds 200, for 240 in total.
            if (DataManager* data = DataManager::Ins()) data->ChangeMoney(s->GetMultipler() * s->finalBonus);
            s->ChangeToHome();
        },
        [self] {
            // The other callback pays nothing more and leaves; the base bonus stays with the
            // player.
            if (CanvasEndGameSnowbrawl2* s = self.Get()) s->ChangeToHome();
        });
}

void CanvasEndGameSnowbrawl2::OnClickNoThanksButton() {
    if (leaving_) return;
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(SoundType::StoreClick);
    const GameData* data = DataManager::LiveRecord();
    const pf::Ref<CanvasEndGameSnowbrawl2> self(this);
    // The exit ad needs a record that is past level 1, or the setting that allows ads in the first
    // levels. In the remaining cases, including a missing record, the player leaves at once.
    if (data && (data->level > 1 || AdCalls::IsShowAdsInLv1_2()))
        AdCalls::ShowInterstitial("Exit endgasme Canvas", [self] {
            if (CanvasEndGameSnowbrawl2* s = self.Get()) s->ChangeToHome();
        });
    else ChangeToHome();
}

// Several callbacks can end up here, so the first call sets leaving_ and later ones return without
// scheduling another reload.
void CanvasEndGameSnowbrawl2::ChangeToHome() {
    if (leaving_) return;
    leaving_ = true;
    UIManager* ui = UIManager::Ins();
    if (auto* flash = ui ? ui->OpenUI<CanvasFlashScreen>(UICanvasID::FlashScreen) : nullptr) flash->FlashIn();
    if (GameManager* game = GameManager::Ins()) game->isFlashScreen = true;
    // On the game manager: this screen may be closed before the reload.
    pf::Behaviour* host = GameManagerHost();
    // The callback captures nothing and so does not depend on this screen. If there is no host,
    // the timer falls back to this screen. The delay of 0.15 seconds gives the flash time to begin
    // before the scene is replaced.
    Timer::Schedule(host ? static_cast<pf::Behaviour*>(host) : this, kReloadDelay, [] {
        if (MiniGameManager* switcher = MiniGameManager::Instance.Get()) switcher->ReloadCurrentScene();
    });
}

// Builds the widgets and fills the pointers declared here and in the base class. The button
// handlers share one checked reference to the screen.
UICanvas* CanvasEndGameSnowbrawl2::Template() {
    pf::Canvas* canvas = ui::MakeCanvas("CanvasEndGameSnowbrawl2", kSortOrder);
    auto* screen = canvas->Owner()->AddComponent<CanvasEndGameSnowbrawl2>();
    const pf::Ref<CanvasEndGameSnowbrawl2> self(screen);
    // A backdrop of its own: the arena camera is off while this screen shows.
    pf::Image* back = ui::MakeImage(canvas, "Backdrop", Vec2(0.f), Vec4(0.2f, 0.55f, 0.85f, 1.f));
    back->Rect()->Stretch();

    pf::Image* light = ui::MakeIcon(canvas, "\xE2\x9C\xB9", Vec2(900.f), Vec4(1.f, 0.9f, 0.5f, 0.35f));  // ✹
    light->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 330.f), Vec2(900.f));
    // Decoration is taken out of hit testing, so it cannot catch taps meant for a button.
    light->raycastTarget = false;
    screen->lightTrans = light->GetTransform();

    ui::TextLook titleLook;
    titleLook.size = 120.f;
    titleLook.outline = 8.f;
    titleLook.color = ui::kGold;
    // Both titles share one place; ShowTitle() switches one on and the other off.
    pf::Text* win = ui::MakeText(canvas, "胜利!", titleLook, Vec2(900.f, 170.f));
    win->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -150.f), Vec2(900.f, 170.f));
    screen->winTitleObj = win->Owner();
    titleLook.color = Vec4(1.f, 0.45f, 0.5f, 1.f);
    pf::Text* lose = ui::MakeText(canvas, "失败", titleLook, Vec2(900.f, 170.f));
    lose->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -150.f), Vec2(900.f, 170.f));
    screen->loseTitleObj = lose->Owner();

    // The next ball's progress: a ring filling behind its percentage.
    pf::GameObject* progress = ui::MakeObject("Progress", canvas);
    progress->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 330.f), Vec2(360.f));
    pf::Image* shadow = ui::MakeImage(progress->GetComponent<pf::RectTransform>(), "Shadow", Vec2(320.f), Vec4(0.2f, 0.25f, 0.4f, 0.9f), pf::Shape2D::Circle);
    shadow->raycastTarget = false;
    const ui::Bar fillBar = ui::MakeBar(progress->GetComponent<pf::RectTransform>(), "Fill", Vec2(300.f, 40.f), Vec4(0.f, 0.f, 0.f, 0.4f), Vec4(0.4f, 0.85f, 1.f, 1.f));
    fillBar.track->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, -30.f), Vec2(300.f, 40.f));
    // SetFill() writes to this part of the bar; the track behind it stays as built.
    screen->ballFill = fillBar.fill;
    ui::TextLook percentLook;
    percentLook.size = 90.f;
    screen->percentage = ui::MakeText(progress->GetComponent<pf::RectTransform>(), "0%", percentLook, Vec2(320.f, 120.f));
    screen->progressGroup = progress;

    // Reward and multiplier.
    pf::Image* coin = ui::MakeImage(canvas, "Coin", Vec2(110.f), ui::kGold, pf::Shape2D::Circle);
    coin->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(-190.f, 60.f), Vec2(110.f));
    ui::MakeIcon(coin, "$", Vec2(70.f), Vec4(0.8f, 0.55f, 0.05f, 1.f));
    ui::TextLook moneyLook;
    moneyLook.size = 110.f;
    moneyLook.align = pf::Align::MiddleLeft;
    screen->moneyEarnedText = ui::MakeText(canvas, "0", moneyLook, Vec2(420.f, 140.f));
    screen->moneyEarnedText->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(90.f, 60.f), Vec2(420.f, 140.f));
    pf::Image* badge = ui::MakePanel(canvas, "Multiple", Vec2(200.f, 90.f), Vec4(0.3f, 0.75f, 0.35f, 1.f), 40.f);
    badge->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(330.f, 150.f), Vec2(200.f, 90.f));
    ui::TextLook badgeLook;
    badgeLook.size = 50.f;
    screen->moneyMultipleText = ui::MakeText(badge, "x 1", badgeLook);
    screen->moneyMultipleObject = badge->Owner();

    // The multiplier bar: 2 | 3 | 5 | 3 | 2, the pointer swinging over it.
    pf::GameObject* bar = ui::MakeObject("MultiplierBar", canvas);
    // The width is 2 * 330 + 60 = 720, which leaves 30 units beyond the pointer's turning point on
    // each side.
    bar->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -120.f), Vec2(2.f * kSwingX + 60.f, 100.f));
    struct Zone { float from, to; const char* label; Vec4 color; };
    // With the values 70, 200 and 360, the zones run -360 to -200, -200 to -70, -70 to 70, and
    // then mirror to the right. Neighbours share their limits, so the zones have no gaps or
    // overlaps.
    const float x1 = float(screen->maxX1), x2 = float(screen->maxX2), edge = kSwingX + 30.f;
    const Zone zones[] = {{-edge, -x2, "x2", Vec4(0.45f, 0.6f, 0.95f, 1.f)}, {-x2, -x1, "x3", Vec4(0.3f, 0.8f, 0.5f, 1.f)},
                          {-x1, x1, "x5", Vec4(1.f, 0.6f, 0.25f, 1.f)},      {x1, x2, "x3", Vec4(0.3f, 0.8f, 0.5f, 1.f)},
                          {x2, edge, "x2", Vec4(0.45f, 0.6f, 0.95f, 1.f)}};
    ui::TextLook zoneLook;
    zoneLook.size = 40.f;
    for (const Zone& z : zones) {
        // Each cell is drawn 4 units narrower than its zone to leave a visible seam. The x3 zone
        // from 70 to 200 becomes a cell 126 wide, centred at 135.
        pf::Image* cell = ui::MakeImage(bar->GetComponent<pf::RectTransform>(), z.label, Vec2(z.to - z.from - 4.f, 90.f), z.color, pf::Shape2D::RoundedRect, 16.f);
        cell->Rect()->Place(Vec2(0.5f, 0.5f), Vec2((z.from + z.to) / 2.f, 0.f), Vec2(z.to - z.from - 4.f, 90.f));
        cell->raycastTarget = false;
        ui::MakeText(cell, z.label, zoneLook)->raycastTarget = false;
    }
    pf::Image* ptr = ui::MakeIcon(bar->GetComponent<pf::RectTransform>(), "\xE2\x96\xBC", Vec2(70.f), ui::kWhite);  // ▼
    ptr->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, 20.f), Vec2(70.f));
    ptr->raycastTarget = false;
    screen->pointer = ptr->Rect();

    ui::ButtonLook claimLook;
    claimLook.label.size = 56.f;
    // The button's own label is empty; the amount is a separate text added below, shifted right to
    // leave room for the ad badge.
    pf::Button* claim = ui::MakeButton(canvas, "", Vec2(560.f, 170.f), claimLook, [self] {
        if (CanvasEndGameSnowbrawl2* s = self.Get()) s->OnClickClaimButton();
    });
    claim->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -330.f), Vec2(560.f, 170.f));
    pf::Image* ad = ui::MakeImage(claim, "AdBadge", Vec2(80.f), ui::kGold, pf::Shape2D::Circle);
    ad->Rect()->Place(Vec2(0.f, 0.5f), Vec2(80.f, 6.f), Vec2(80.f));
    ad->raycastTarget = false;
    ui::MakeIcon(ad, "\xE2\x96\xB6", Vec2(44.f), Vec4(0.2f, 0.2f, 0.3f, 1.f));
    CheckAdsReward::AddTo(claim, ad);
    ui::TextLook claimText;
    claimText.size = 64.f;
    screen->moneyClaimText = ui::MakeText(claim, "0", claimText, Vec2(360.f, 120.f));
    screen->moneyClaimText->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(40.f, 6.f), Vec2(360.f, 120.f));
    screen->moneyClaimText->raycastTarget = false;

    ui::TextLook noLook;
    noLook.size = 52.f;
    noLook.color = Vec4(0.85f, 0.88f, 0.95f, 1.f);
    pf::Text* no = ui::MakeText(canvas, "不用了", noLook, Vec2(400.f, 100.f));
    no->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -520.f), Vec2(400.f, 100.f));
    // The text itself acts as the button, so unlike the decorative pieces it keeps its hit
    // testing.
    no->Owner()->AddComponent<pf::Button>()->onClick.AddListener([self] {
        if (CanvasEndGameSnowbrawl2* s = self.Get()) s->OnClickNoThanksButton();
    });
    screen->nothanksButton = no->Owner();
    return screen;
}
