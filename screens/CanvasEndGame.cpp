/*
 * Settles a finished level: on opening it advances the ball progress, pays the level's money,
 * steps to the next level and saves, and then presents the result. Because the basic payment is
 * made on opening, the no-thanks button merely leaves, while the claim button adds a further
 * bonus, fixed by where the swinging pointer stopped, once a rewarded ad has paid out. The
 * leaving_ flag lets one of these two buttons through per opening. Template builds the objects
 * that the other methods fill in.
 */
#include "screens/CanvasEndGame.h"

#include "base/Timer.h"
#include "data/Catalogue.h"
#include "data/GameConfigSO.h"
#include "data/GameData.h"
#include "data/Payout.h"
#include "monetization/AdCalls.h"
#include "monetization/CheckAdsReward.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runner/LevelManager.h"
#include "screens/ScreenKit.h"
#include "screens/ScreenLinks.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

using pf::Vec2;
using pf::Vec4;
namespace kit = ScreenKit;

bool CanvasEndGame::CheckShowAds() { return AdCalls::CheckShowAds(); }

// Without a record there is no target, which is reported as kNoBall.
BallId CanvasEndGame::GetCurrentTargetUnlockBall() {
    return gameData ? Catalogue::GetCurrentTargetUnlockBall(*gameData) : Catalogue::kNoBall;
}

void CanvasEndGame::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    gameData = kit::Record();
    // Both exit buttons are dead once this is true, so each opening has to clear it.
    leaving_ = false;
    if (CheckShowAds()) {
        if (GameManager* game = GameManager::Ins()) game->PauseGame();
        // The callback looks the GameManager up again instead of keeping the pointer, since it may
        // run much later.
        AdCalls::ShowInterstitial("End game ", [] {
            if (GameManager* game = GameManager::Ins()) game->UnpauseGame();
        });
    }
    // Without a record nothing is paid, no level is counted and the model camera is not taken; the
    // interstitial above has already been requested by then.
    if (!gameData) return;

    // The level's progress towards the next ball; at 96 % or more the ball is earned at once.
    const BallProgress progress = Catalogue::CompleteLevel(*gameData, AdCalls::BallUnlockGap());

    pf::Time().timeScale = 1.f;
    // The claim button switches the pointer's animator off, so a screen that is used again has to
    // start it here.
    if (pf::Animator* anim = pointerAnim.Get()) anim->SetEnabled(true);
    ResetForOpening();

    const LevelManager* levels = LevelManager::Ins();
    // Without a LevelManager the level counts as having earned 0.
    earnedMoney = levels ? levels->EarnedMoney : 0;
    finalBonus = Payout::FinalBonus(gameData->incomeMoneyValue, earnedMoney);
    // The payment happens here and not on a button, so leaving without the ad still keeps it. The
    // claim button's bonus is added on top of this amount.
    gameData->money = Payout::AddMoney(gameData->money, finalBonus);
    pf::Log::Info("CanvasEndGame: paid " + std::to_string(finalBonus) + ", money " + std::to_string(gameData->money));
    ShowReward(progress);

    // Raised before GetLevel is asked, so that the stored prefab is requested with the new level
    // number already in the record.
    gameData->level += 1;
    if (LevelManager* lm = LevelManager::Ins()) gameData->curLevelPrefabs = lm->GetLevel();
    kit::SaveNow();  // the reward and the level are kept even if the game stops on this screen

    ScreenLinks::Call(ScreenLinks::retrieveBlock);
    AdCalls::ReShowBanner();
    // OnCloseCanvas clears the flag, so the camera is assigned once for each release even if the
    // screen opens twice in a row.
    if (!assignedCam_) kit::AssignModelCamera(canvas);
    assignedCam_ = true;
    kit::PopIn(contentRoot);
}

void CanvasEndGame::OnCloseCanvas() {
    CanvasEndLevel::OnCloseCanvas();
    if (assignedCam_) kit::ReleaseModelCamera();
    assignedCam_ = false;
}

// Picture, silhouette and percentage go on and off together. The icons are refreshed only when
// shown, as a hidden group has no use for them.
void CanvasEndGame::ShowProgressGroup(bool shown) {
    kit::Show(ImageObject, shown);
    kit::Show(ShadowObject, shown);
    kit::Show(ProgressText, shown);
    if (shown) UpdateBallImage();
}

// The same ball is looked up twice: its unlocked look goes to the picture inside the fill, its
// locked look to the silhouette behind. A look that the config lacks leaves that icon as it was.
void CanvasEndGame::UpdateBallImage() {
    const GameConfigSO* config = kit::Config();
    if (!config || !gameData) return;
    const BallId target = gameData->unlockTarget;
    if (const IconLook* unlocked = config->BallIcon(target, true)) kit::IconView{ballImage, ballGlyph}.Apply(*unlocked);
    if (const IconLook* locked = config->BallIcon(target, false)) kit::IconView{shadowImage, shadowGlyph}.Apply(*locked);
}

// Reveals the picture by height alone and keeps the width. A fraction of 0.25 uncovers the lowest
// quarter of kBallPicture; values below 0 or above 1 are clamped, so 1.2 shows the full picture
// and no more.
void CanvasEndGame::SetFill(float fraction) {
    if (!ballFill) return;
    const float full = kBallPicture;
    ballFill->SetSizeDelta(Vec2(ballFill->SizeDelta().x, full * std::clamp(fraction, 0.f, 1.f)));
}

void CanvasEndGame::UnlockHandle() {
    // Catalogue::CompleteLevel has already earned the ball (HardLock → Lock) and restarted the count.
}

void CanvasEndGame::UpdateMoneyEarned() {
    if (!gameData) return;
    CountUp(earnedMoney, gameData->incomeMoneyValue != 0, Payout::IncomeText(gameData->incomeMoneyValue));
}

// The order matters: freeze the pointer, compute the bonus from that position, copy it, then ask
// for the ad. The player gets the amount seen at the moment of the tap.
void CanvasEndGame::OnClickClaimButton() {
    if (leaving_) return;
    kit::Sound(SoundType::StoreItemClick);
    if (pf::Animator* anim = pointerAnim.Get()) anim->SetEnabled(false);
    OnUpdate();  // the multiplier as the pointer froze
    // Copied so that the callback pays this value whatever later happens to moneyBonus or to the
    // screen.
    const int bonus = moneyBonus;
    const pf::Ref<CanvasEndGame> self(this);
    // Set before the ad is requested, so neither a second tap nor the no-thanks button can start
    // another exit while it runs.
    leaving_ = true;
    AdCalls::ShowRewardedAd(
        "Claim more money endgame",
        [self, bonus] {
            // Pays from a freshly fetched record, not through the screen, so the reward arrives
            // even if the screen no longer exists. The free function then does the change to home.
            if (GameData* data = kit::Record()) data->money = Payout::AddMoney(data->money, bonus);
            kit::SaveNow();
            if (CanvasEndGame* s = self.Get()) s->ChangeToHome();
            else kit::ChangeToHome();
        },
        [self] {
            if (CanvasEndGame* s = self.Get()) s->ChangeToHome();
            else kit::ChangeToHome();
        });
}

// Adds no money, because the basic reward was paid and saved on opening.
void CanvasEndGame::OnClickNoThanksButton() {
    if (leaving_) return;
    leaving_ = true;
    kit::Sound(SoundType::StoreClick);
    ChangeToHome();
}

void CanvasEndGame::ChangeToHome() { kit::ChangeToHome(); }

// Uses the same formula and inputs as the payment in OnOpenCanvas, so the label names the amount
// already paid; change both together.
void CanvasEndGame::UpdateNothanksButton() {
    if (!gameData || !nothanksText) return;
    nothanksText->SetText("take " + std::to_string(Payout::FinalBonus(gameData->incomeMoneyValue, earnedMoney)) + "$");
}

// --- the layout -----------------------------------------------------------------------------------

namespace {

// The digit in each name is the multiplier of the zones painted in that colour.
constexpr Vec4 kZone2{0.35f, 0.7f, 0.95f, 1.f};
constexpr Vec4 kZone3{0.3f, 0.8f, 0.35f, 1.f};
constexpr Vec4 kZone5{1.f, 0.62f, 0.15f, 1.f};

void SetPointerX(pf::GameObject* go, float x) {
    if (auto* rect = go->GetComponent<pf::RectTransform>()) kit::SetAnchorX(rect, x);
}

// Builds a looping clip that moves the pointer's x from -s to s in the first half of t and back in
// the second. The last key equals the first, so the loop restarts without a jump.
pf::Animator* SwingAnimator(pf::GameObject* pointer) {
    auto* anim = pointer->AddComponent<pf::Animator>();
    auto swing = std::make_shared<pf::AnimationClipDef>();
    swing->name = "Swing";
    swing->loop = true;
    const float s = CanvasEndGame::kPointerSwing, t = CanvasEndGame::kPointerSeconds;
    swing->AddFloat(SetPointerX, {{0.f, -s, pf::KeyInterp::Smooth}, {t * 0.5f, s, pf::KeyInterp::Smooth}, {t, -s}});
    anim->AddState("Swing", swing);
    return anim;
}

}  // namespace

// Most elements are placed from the top centre of the content, with negative y going down. The
// content is a separate object so that PopIn can animate it while the backdrop on the canvas stays
// still.
UICanvas* CanvasEndGame::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasEndGame", kit::kPopupOrder);
    auto* screen = canvas->Owner()->AddComponent<CanvasEndGame>();
    screen->canvas = canvas;
    pf::Image* back = pf::ui::MakeImage(canvas, "Backdrop", Vec2(0.f), Vec4(0.12f, 0.2f, 0.38f, 1.f));
    back->Rect()->Stretch();

    pf::GameObject* content = pf::ui::MakeObject("Content", canvas);
    pf::RectTransform* c = content->GetComponent<pf::RectTransform>();
    c->Stretch();
    screen->contentRoot = content->GetTransform();
    kit::Title(c, "LEVEL COMPLETE!", -200.f, 100.f)->color = pf::ui::kGold;

    // The next ball: a turning light, its locked silhouette and the unlocked picture over it,
    // revealed from the bottom as the progress grows.
    const float b = kBallPicture;
    const Vec2 top(0.5f, 1.f);
    screen->lightTrans = kit::LightRays(c, 760.f, Vec4(1.f, 0.95f, 0.6f, 0.22f));
    kit::PlaceCentre(screen->lightTrans->Owner()->GetComponent<pf::RectTransform>(), top, Vec2(0.f, -620.f), Vec2(760.f));
    const kit::IconView shadow = kit::Icon(c, "Shadow", Vec2(b));
    kit::PlaceCentre(shadow.tile->Rect(), top, Vec2(0.f, -620.f), Vec2(b));
    screen->shadowImage = shadow.tile;
    screen->shadowGlyph = shadow.glyph;
    screen->ShadowObject = shadow.tile->Owner();
    pf::GameObject* fill = pf::ui::MakeObject("Fill", c);
    pf::RectTransform* fillRect = fill->GetComponent<pf::RectTransform>();
    fillRect->SetAnchors(top, top);
    // The bottom pivot sits on the lower edge of the silhouette, half a picture below its centre
    // at -620. A growing height therefore extends upwards, and the starting height of 0 shows
    // nothing.
    fillRect->SetPivot(Vec2(0.5f, 0.f));
    fillRect->SetAnchoredPosition(Vec2(0.f, -620.f - b * 0.5f));
    fillRect->SetSizeDelta(Vec2(b, 0.f));
    // Clips the picture to the current fill height; without it the whole ball would show from the
    // start.
    fill->AddComponent<pf::RectMask>();
    screen->ballFill = fillRect;
    screen->ImageObject = fill;
    const kit::IconView ball = kit::Icon(fillRect, "Ball", Vec2(b));
    // The picture hangs from the bottom edge of the fill at its full size, so a change of fill
    // height uncovers it without moving or stretching it, and it stays aligned with the
    // silhouette.
    ball.tile->Rect()->SetAnchors(Vec2(0.5f, 0.f), Vec2(0.5f, 0.f));
    ball.tile->Rect()->SetPivot(Vec2(0.5f, 0.f));
    ball.tile->Rect()->SetAnchoredPosition(Vec2(0.f));
    screen->ballImage = ball.tile;
    screen->ballGlyph = ball.glyph;
    screen->percentage = pf::ui::MakeText(c, "0%", kit::Look(80.f), Vec2(400.f, 110.f));
    kit::PlaceCentre(screen->percentage->Rect(), top, Vec2(0.f, -870.f), Vec2(400.f, 110.f));
    screen->ProgressText = screen->percentage->Owner();

    // The reward: coin, count-up and the income multiplier badge.
    pf::Image* coin = pf::ui::MakeImage(c, "Coin", Vec2(110.f), pf::ui::kGold, pf::Shape2D::Circle);
    kit::PlaceCentre(coin->Rect(), top, Vec2(-150.f, -1000.f), Vec2(110.f));
    coin->raycastTarget = false;
    pf::ui::MakeIcon(coin, "$", Vec2(70.f), Vec4(0.8f, 0.55f, 0.05f, 1.f));
    // Left-aligned so that a longer number grows away from the coin. The coin is 110 wide around
    // -150 and ends at -95; this text is 380 wide around 100 and starts at -90.
    screen->moneyEarnedText = pf::ui::MakeText(c, "0", kit::Look(110.f, pf::ui::kGold, pf::Align::MiddleLeft), Vec2(380.f, 140.f));
    kit::PlaceCentre(screen->moneyEarnedText->Rect(), top, Vec2(100.f, -1000.f), Vec2(380.f, 140.f));
    pf::Image* badge = pf::ui::MakePanel(c, "Multiple", Vec2(220.f, 90.f), kit::kRed, 45.f);
    kit::PlaceCentre(badge->Rect(), top, Vec2(360.f, -930.f), Vec2(220.f, 90.f));
    badge->raycastTarget = false;
    screen->moneyMultipleText = pf::ui::MakeText(badge, "x 1", kit::Look(54.f));
    screen->moneyMultipleObject = badge->Owner();

    // The multiplier bar (x2 | x3 | x5 | x3 | x2) and its swinging pointer.
    pf::GameObject* bar = pf::ui::MakeObject("MultiplierBar", c);
    pf::RectTransform* barRect = bar->GetComponent<pf::RectTransform>();
    kit::PlaceCentre(barRect, top, Vec2(0.f, -1160.f), Vec2(800.f, 110.f));
    struct Zone {
        float from, to;
        int x;
        Vec4 color;
    };
    // Zone limits are measured from the middle of the 800 wide bar, so its ends lie at -400 and
    // 400. The inner limits come from the screen's own fields, which keeps the painted zones in
    // step with them.
    const float x1 = float(screen->maxX1), x2 = float(screen->maxX2), end = 400.f;
    const Zone zones[] = {{-end, -x2, 2, kZone2}, {-x2, -x1, 3, kZone3}, {-x1, x1, 5, kZone5}, {x1, x2, 3, kZone3}, {x2, end, 2, kZone2}};
    for (const Zone& z : zones) {
        // Each segment is 6 narrower than its zone, leaving 3 free on either side. A zone from 100
        // to 300 would be centred at 200 and drawn 194 wide.
        pf::Image* seg = pf::ui::MakePanel(barRect, "x" + std::to_string(z.x), Vec2(z.to - z.from - 6.f, 100.f), z.color, 20.f);
        kit::PlaceCentre(seg->Rect(), Vec2(0.5f), Vec2((z.from + z.to) * 0.5f, 0.f), Vec2(z.to - z.from - 6.f, 100.f));
        seg->raycastTarget = false;
        pf::ui::MakeText(seg, "x" + std::to_string(z.x), kit::Look(50.f));
    }
    pf::Image* arrow = pf::ui::MakeIcon(barRect, "\xE2\x96\xBC", Vec2(90.f), pf::ui::kWhite);  // ▼
    arrow->glyphOutline = 5.f;
    arrow->glyphOutlineColor = pf::ui::kOutline;
    // Starts at the left end of the swing, which matches the first key of the clip. It is a child
    // of the bar, so its x uses the same scale as the zone limits.
    kit::PlaceCentre(arrow->Rect(), Vec2(0.5f), Vec2(-kPointerSwing, 90.f), Vec2(90.f));
    screen->pointer = arrow->Rect();
    screen->pointerAnim = SwingAnimator(arrow->Owner());

    // Claim (rewarded) and no thanks.
    pf::Button* claim = kit::Button(c, "", Vec2(640.f, 180.f), pf::ui::kGreen, {});
    claim->Owner()->SetName("Claim");
    kit::PlaceCentre(claim->Rect(), top, Vec2(0.f, -1330.f), Vec2(640.f, 180.f));
    kit::Bind(claim, screen, &CanvasEndGame::OnClickClaimButton);
    screen->claimButton = claim->Owner();
    pf::Image* play = pf::ui::MakeImage(claim, "Play", Vec2(110.f), kit::kPurple, pf::Shape2D::Circle);
    play->Rect()->Place(Vec2(0.f, 0.5f), Vec2(40.f, 0.f), Vec2(110.f));
    // The decorations on the claim button ignore touches, so a tap on them still reaches the
    // button.
    play->raycastTarget = false;
    pf::ui::MakeIcon(play, "\xE2\x96\xB6", Vec2(60.f));
    CheckAdsReward::AddTo(claim, play);
    pf::Image* claimCoin = pf::ui::MakeImage(claim, "Coin", Vec2(80.f), pf::ui::kGold, pf::Shape2D::Circle);
    claimCoin->Rect()->Place(Vec2(0.f, 0.5f), Vec2(170.f, 0.f), Vec2(80.f));
    pf::ui::MakeIcon(claimCoin, "$", Vec2(50.f), Vec4(0.8f, 0.55f, 0.05f, 1.f));
    claimCoin->raycastTarget = false;
    screen->moneyClaimText = pf::ui::MakeText(claim, "0", kit::Look(84.f, pf::ui::kWhite, pf::Align::MiddleLeft), Vec2(360.f, 140.f));
    screen->moneyClaimText->Rect()->Place(Vec2(0.f, 0.5f), Vec2(270.f, 0.f), Vec2(360.f, 140.f));

    pf::Button* skip = kit::FlatButton(c, "No thanks", Vec2(460.f, 120.f));
    skip->Owner()->SetName("NoThanks");
    kit::PlaceCentre(skip->Rect(), top, Vec2(0.f, -1520.f), Vec2(460.f, 120.f));
    kit::Bind(skip, screen, &CanvasEndGame::OnClickNoThanksButton);
    screen->nothanksButton = skip->Owner();
    // This is the label made by FlatButton; UpdateNothanksButton replaces its words with the
    // amount.
    screen->nothanksText = skip->Owner()->GetComponentInChildren<pf::Text>();

    // A fully transparent panel stretched over the whole canvas; it starts inactive.
    pf::Image* block = pf::ui::MakeImage(canvas, "BlockPanel", Vec2(0.f), Vec4(0.f));
    block->Rect()->Stretch();
    screen->BlockPanel = block->Owner();
    block->Owner()->SetActive(false);
    return screen;
}
