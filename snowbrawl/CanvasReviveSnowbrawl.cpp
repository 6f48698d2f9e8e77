/*
 * Offers to continue a lost match in return for a rewarded ad. Opening restarts the button's
 * pulse, holds back the decline text for a while and replaces the ad banner with the medium
 * rectangle. Each way out closes the screen, restores the banner and then hands over to the level
 * manager, which either revives the player or opens the end screen. Once an ad has been requested,
 * asking_ blocks both buttons until the next opening.
 */
#include "snowbrawl/CanvasReviveSnowbrawl.h"

#include "base/Timer.h"
#include "monetization/AdCalls.h"
#include "monetization/CheckAdsReward.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"

namespace {

using pf::Vec2;
using pf::Vec4;
namespace ui = pf::ui;

constexpr int kSortOrder = 40;

// Shared by a declined offer and an ad without reward; does nothing when there is no level
// manager.
void EndMatch() {
    if (LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get()) level->OpenEndLevelCanvas();
}

}  // namespace

void CanvasReviveSnowbrawl::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    asking_ = false;
    if (buttonTf) {
        // The old pulse is stopped and the scale put back to 1 first; otherwise a reopened screen
        // would start its pulse from whatever size the last one stopped at.
        pulse_.Kill();
        buttonTf->SetLocalScale(pf::Vec3(1.f));
        pulse_ = pf::Tween::Scale(buttonTf, kPulse, kPulseSeconds).SetEase(pf::Ease::Linear).SetLoops(-1, pf::LoopType::Yoyo);
    }
    if (nothanksObj) {
        // Hidden first and shown after kNoThanksDelay, so the revive button stands alone for a
        // moment. The timer keeps a checked reference in case the text is destroyed before it
        // fires.
        nothanksObj->SetActive(false);
        pf::GameObject* nothanks = nothanksObj;
        const pf::Ref<pf::GameObject> guard(nothanks);
        Timer::Schedule(this, kNoThanksDelay, [guard] {
            if (pf::GameObject* go = guard.Get()) go->SetActive(true);
        });
    }
    AdCalls::HideBanner();
    AdCalls::ShowMRECs();
}

void CanvasReviveSnowbrawl::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    // The pulse loops without end, so it has to be stopped by hand when the screen closes.
    pulse_.Kill();
}

void CanvasReviveSnowbrawl::ButtonRevive() {
    if (asking_) return;
    // Not cleared in either callback, since both close the screen; OnOpenCanvas() resets it.
    asking_ = true;
    const pf::Ref<CanvasReviveSnowbrawl> self(this);
    AdCalls::ShowRewardedAd(
        "revive_minigame_war",
        [self] {
            // Only the closing depends on the screen still existing. The banner and the revival
            // follow in any case, so a reward that was earned is not lost with the screen.
            if (CanvasReviveSnowbrawl* s = self.Get()) s->Close();
            AdCalls::ReShowBanner();
            if (LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get()) level->Revive();
        },
        [self] {
            if (CanvasReviveSnowbrawl* s = self.Get()) s->Close();
            AdCalls::ReShowBanner();
            EndMatch();
        });
}

void CanvasReviveSnowbrawl::ButtonNoThanks() {
    // While an ad is pending its callbacks decide the outcome; declining at the same time could
    // end a match that is about to be revived.
    if (asking_) return;
    Close();
    AdCalls::ReShowBanner();
    EndMatch();
}

UICanvas* CanvasReviveSnowbrawl::Template() {
    pf::Canvas* canvas = ui::MakeCanvas("CanvasReviveSnowbrawl", kSortOrder);
    auto* screen = canvas->Owner()->AddComponent<CanvasReviveSnowbrawl>();
    const pf::Ref<CanvasReviveSnowbrawl> self(screen);
    ui::MakeDim(canvas, 0.6f);
    // All of it in the upper half: the medium rectangle takes the lower one.
    pf::Image* panel = ui::MakePanel(canvas, "Panel", Vec2(860.f, 720.f));
    panel->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 540.f), Vec2(860.f, 720.f));
    ui::TextLook titleLook;
    titleLook.size = 100.f;
    titleLook.outline = 7.f;
    pf::Text* title = ui::MakeText(panel, "复活?", titleLook, Vec2(760.f, 150.f));
    title->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -40.f), Vec2(760.f, 150.f));
    ui::TextLook timeLook;
    timeLook.size = 130.f;
    timeLook.color = Vec4(0.45f, 0.85f, 1.f, 1.f);
    // A fixed label, not read from the level manager, so a change to the time on offer has to be
    // repeated here.
    pf::Text* more = ui::MakeText(panel, "+15s", timeLook, Vec2(600.f, 170.f));
    more->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 60.f), Vec2(600.f, 170.f));

    ui::ButtonLook reviveLook;
    reviveLook.label.size = 60.f;
    pf::Button* revive = ui::MakeButton(panel, "复活", Vec2(520.f, 160.f), reviveLook, [self] {
        if (CanvasReviveSnowbrawl* s = self.Get()) s->ButtonRevive();
    });
    revive->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 140.f), Vec2(520.f, 160.f));
    pf::Image* badge = ui::MakeImage(revive, "AdBadge", Vec2(70.f), Vec4(1.f, 0.8f, 0.16f, 1.f), pf::Shape2D::Circle);
    badge->Rect()->Place(Vec2(0.f, 0.5f), Vec2(70.f, 6.f), Vec2(70.f));
    // The badge lies over the button, so it is left out of hit testing to let taps through.
    badge->raycastTarget = false;
    ui::MakeIcon(badge, "\xE2\x96\xB6", Vec2(40.f), Vec4(0.2f, 0.2f, 0.3f, 1.f));  // ▶
    CheckAdsReward::AddTo(revive, badge);
    // The pulse scales this transform, so the label and badge inside the button grow with it.
    screen->buttonTf = revive->GetTransform();

    ui::TextLook noLook;
    noLook.size = 52.f;
    noLook.color = Vec4(0.85f, 0.88f, 0.95f, 1.f);
    pf::Text* noText = ui::MakeText(panel, "不用了", noLook, Vec2(400.f, 90.f));
    noText->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 30.f), Vec2(400.f, 90.f));
    // The button is added to the text's own object, so hiding that object removes the tap target
    // together with the words.
    auto* noButton = noText->Owner()->AddComponent<pf::Button>();
    noButton->onClick.AddListener([self] {
        if (CanvasReviveSnowbrawl* s = self.Get()) s->ButtonNoThanks();
    });
    screen->nothanksObj = noText->Owner();
    return screen;
}
