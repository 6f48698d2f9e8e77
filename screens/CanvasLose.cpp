/*
 * Puts up the retry popup after a loss and handles the ads around it. Opening swaps the banner for
 * centred MRECs and may queue an interstitial; the retry press goes through ChangeToHome, which
 * brings the banner back before leaving. Template builds the widgets and binds the button.
 */
#include "screens/CanvasLose.h"

#include "base/Timer.h"
#include "monetization/AdCalls.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ScreenKit.h"

using namespace ScreenKit;
using pf::Vec2;
using pf::Vec4;

void CanvasLose::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    AdCalls::HideBanner();
    AdCalls::ShowMRECs(/*centred=*/true);
    // Whether to show the ad is decided at opening, but the ad itself waits 0.72 seconds, so the
    // panel starts popping in first.
    if (AdCalls::CheckShowAds()) Timer::Schedule(this, kInterstitialDelay, [] { AdCalls::ShowInterstitial("Lose canvas"); });
    PopIn(panel);
}

void CanvasLose::OnClickRetryButton() {
    Sound(SoundType::StoreClick);
    ChangeToHome();
}

void CanvasLose::ChangeToHome() {
    AdCalls::ReShowBanner();
    // The qualifier is needed: a bare ChangeToHome() would call this member again without end.
    ScreenKit::ChangeToHome();
}

UICanvas* CanvasLose::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasLose", kPopupOrder);
    auto* screen = canvas->Owner()->AddComponent<CanvasLose>();
    const Popup popup = MakePopup(canvas, Vec2(860.f, 760.f), Vec2(0.f, 250.f));
    popup.panel->color = kPopupPanel;
    screen->panel = popup.panel->GetTransform();
    Title(popup.panel, "LEVEL FAILED", -110.f, 100.f)->color = kRed;
    pf::Image* broken = pf::ui::MakeIcon(popup.panel, "\xE2\x9C\x96", Vec2(200.f), Vec4(0.9f, 0.9f, 0.95f, 1.f));  // ✖
    broken->Rect()->Place(Vec2(0.5f), Vec2(0.f, 40.f), Vec2(200.f));
    pf::Button* retry = ScreenKit::Button(popup.panel, "RETRY", Vec2(460.f, 160.f), kRed, {}, 72.f);
    retry->Owner()->SetName("Retry");
    retry->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 130.f), Vec2(460.f, 160.f));
    Bind(retry, screen, &CanvasLose::OnClickRetryButton);
    screen->retryButton = retry->Owner();
    return screen;
}
