/*
 * Shows the outcome of a match and decides where the player goes next. Template() builds the
 * widgets and stores pointers to them in the screen; Setup() later fills those widgets and
 * switches between the win and lose parts. Setup() has to run before ButtonContinue(), because it
 * stores the isWin flag that picks the next step. It also swaps the ad banner for the medium
 * rectangle, and the continue step brings the banner back.
 */
#include "snowbrawl/CanvasEndGameSnowbrawl.h"

#include "data/DataManager.h"
#include "monetization/AdCalls.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"
#include "snowbrawl/SnowbrawlEvents.h"

namespace {

using pf::Vec2;
using pf::Vec4;
namespace ui = pf::ui;

constexpr int kSortOrder = 40;

}  // namespace

bool CanvasEndGameSnowbrawl::CheckShowAds() { return AdCalls::CheckShowAds(); }

// The rank counts from zero: rank 0 is a win and shows "#1", while rank 3 is a loss and shows
// "#4". Each widget pointer is checked, so a screen built without some of them can still be
// filled.
void CanvasEndGameSnowbrawl::Setup(int rank, int score) {
    isWin = rank == 0;
    if (winBannerObj) winBannerObj->SetActive(isWin);
    if (bonusTmp) bonusTmp->Owner()->SetActive(isWin);
    if (loseBannerObj) loseBannerObj->SetActive(!isWin);
    if (loseCaptionObj) loseCaptionObj->SetActive(!isWin);
    if (rankTmp) rankTmp->SetText("#" + std::to_string(rank + 1));
    if (scoreTmp) scoreTmp->SetText("你分数: " + std::to_string(score));
    AdCalls::HideBanner();
    AdCalls::ShowMRECs();
    DataManager* data = DataManager::Ins();
    // A loss ends here, before any bonus; the end event is still reported, provided there is a
    // record.
    if (!isWin) {
        if (data) SnowbrawlEvents::GameEnd(data->gameData, false);
        return;
    }
    if (data) data->ChangeMoneyFake(kWinBonus);
    if (bonusTmp) bonusTmp->SetText("额外奖励: " + std::to_string(kWinBonus) + " $");
    // Reported after ChangeMoneyFake(), so the event is built once that call has been made.
    if (data) SnowbrawlEvents::GameEnd(data->gameData, true);
}

// The result is copied into the lambda, which does not touch the screen: it runs after Close(),
// and after the interstitial when one is shown.
void CanvasEndGameSnowbrawl::ButtonContinue() {
    const bool win = isWin;
    auto next = [win] {
        AdCalls::ReShowBanner();
        if (win) {
            if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::EndGameSnowbrawl2);
        } else if (MiniGameManager* switcher = MiniGameManager::Instance.Get()) {
            switcher->ReloadCurrentScene();
        }
    };
    Close();
    // Exactly one branch runs the next step: handed to the ad call as its callback, or called
    // directly.
    if (CheckShowAds()) AdCalls::ShowInterstitial("lose ball war", std::move(next));
    else next();
}

UICanvas* CanvasEndGameSnowbrawl::Template() {
    pf::Canvas* canvas = ui::MakeCanvas("CanvasEndGameSnowbrawl", kSortOrder);
    auto* screen = canvas->Owner()->AddComponent<CanvasEndGameSnowbrawl>();
    ui::MakeDim(canvas, 0.6f);
    // In the upper half: the medium rectangle takes the lower one.
    pf::Image* panel = ui::MakePanel(canvas, "Panel", Vec2(900.f, 780.f));
    panel->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 520.f), Vec2(900.f, 780.f));

    ui::TextLook bannerLook;
    bannerLook.size = 120.f;
    bannerLook.outline = 8.f;
    bannerLook.color = ui::kGold;
    pf::Text* win = ui::MakeText(panel, "胜利!", bannerLook, Vec2(800.f, 170.f));
    win->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -30.f), Vec2(800.f, 170.f));
    screen->winBannerObj = win->Owner();
    // The same look is recoloured for the losing text, which takes the same place as the winning
    // one; Setup() shows one of the two.
    bannerLook.color = Vec4(1.f, 0.45f, 0.5f, 1.f);
    pf::Text* lose = ui::MakeText(panel, "失败", bannerLook, Vec2(800.f, 170.f));
    lose->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -30.f), Vec2(800.f, 170.f));
    screen->loseBannerObj = lose->Owner();
    ui::TextLook captionLook;
    captionLook.size = 48.f;
    pf::Text* caption = ui::MakeText(panel, "再试一次!", captionLook, Vec2(800.f, 80.f));
    caption->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -190.f), Vec2(800.f, 80.f));
    screen->loseCaptionObj = caption->Owner();

    ui::TextLook rankLook;
    rankLook.size = 180.f;
    rankLook.outline = 10.f;
    screen->rankTmp = ui::MakeText(panel, "#1", rankLook, Vec2(600.f, 220.f));
    screen->rankTmp->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 60.f), Vec2(600.f, 220.f));
    ui::TextLook scoreLook;
    scoreLook.size = 64.f;
    screen->scoreTmp = ui::MakeText(panel, "你分数: 0", scoreLook, Vec2(800.f, 100.f));
    screen->scoreTmp->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -80.f), Vec2(800.f, 100.f));
    scoreLook.color = ui::kGold;
    // Stays empty until Setup() writes the bonus on a win.
    screen->bonusTmp = ui::MakeText(panel, "", scoreLook, Vec2(800.f, 100.f));
    screen->bonusTmp->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -170.f), Vec2(800.f, 100.f));

    // The handler holds a checked reference instead of a raw pointer, so a tap after the screen is
    // gone does nothing.
    const pf::Ref<CanvasEndGameSnowbrawl> self(screen);
    pf::Button* next = ui::MakeButton(panel, "继续", Vec2(480.f, 150.f), {}, [self] {
        if (CanvasEndGameSnowbrawl* s = self.Get()) s->ButtonContinue();
    });
    next->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 40.f), Vec2(480.f, 140.f));
    return screen;
}
