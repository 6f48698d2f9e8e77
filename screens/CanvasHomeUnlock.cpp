/*
 * Fades a popup in and out by tweening its CanvasGroup's alpha, with the single handle fade_
 * serving both directions, so a new fade always kills the one before it. Template builds the
 * widgets and binds the buttons, and OnOpenCanvas restarts the screen from transparent. The two
 * ways out differ: the cross fades to zero and closes when the tween completes, while GO runs the
 * home screen's mini-game button and closes at once.
 */
#include "screens/CanvasHomeUnlock.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/CanvasHome.h"
#include "screens/ScreenKit.h"
#include "shell/UIManager.h"

using namespace ScreenKit;
using pf::Vec2;
using pf::Vec4;

namespace {

// The start value comes from the getter, so a fade-out begun halfway through the fade-in goes on
// from the alpha of that moment instead of jumping to 1. A null group gives an empty handle.
pf::TweenHandle Fade(pf::CanvasGroup* group, float to, float seconds) {
    if (!group) return {};
    return pf::Tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, seconds)
        .SetUpdate(true)
        .SetTarget(group);
}

}  // namespace

void CanvasHomeUnlock::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    // A fade-out leaves this true; if the same instance opens again, the cross would ignore every
    // tap without the reset.
    closing_ = false;
    // Two live tweens would both write alpha, so the old one goes before the start value is set.
    fade_.Kill();
    if (canvasGroup) canvasGroup->alpha = 0.f;
    fade_ = Fade(canvasGroup, 1.f, kFadeInSeconds).SetEase(pf::Ease::InQuad);
}

void CanvasHomeUnlock::OnClickNoThanksButton() {
    if (closing_) return;  // a second tap would restart the fade and it would never end
    closing_ = true;
    Sound(SoundType::StoreClick);
    fade_.Kill();
    // Completion comes 0.32 s after the tap, when the screen may already be gone, so the callback
    // holds a Ref and checks it.
    const pf::Ref<CanvasHomeUnlock> self(this);
    fade_ = Fade(canvasGroup, 0.f, kFadeOutSeconds).OnComplete([self] {
        if (CanvasHomeUnlock* s = self.Get()) s->Close();
    });
}

void CanvasHomeUnlock::OnClickGotoButton() {
    Sound(SoundType::StoreClick);
    // Without a manager or a home canvas the tap only closes this screen.
    if (UIManager* ui = UIManager::Ins())
        if (auto* home = ui->GetUICanvas<CanvasHome>(UICanvasID::Home)) home->ButtonMiniGame();
    Close();
}

UICanvas* CanvasHomeUnlock::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasHomeUnlock", kPopupOrder);
    auto* screen = canvas->Owner()->AddComponent<CanvasHomeUnlock>();
    screen->canvasGroup = canvas->Owner()->AddComponent<pf::CanvasGroup>();
    const Popup popup = MakePopup(canvas, Vec2(880.f, 1000.f), Vec2(0.f, 150.f));
    popup.panel->color = kPopupPanel;
    Title(popup.panel, "NEW MODES!", -110.f, 100.f)->color = pf::ui::kGold;
    // The two mini-games that opened, side by side.
    const char* names[] = {"Towerun", "Snowbrawl"};
    const char* glyphs[] = {"\xE2\x96\xB2", "\xE2\x9D\x84"};  // ▲ ❄
    const Vec4 colors[] = {Vec4(1.f, 0.6f, 0.18f, 1.f), Vec4(0.45f, 0.75f, 1.f, 1.f)};
    // names, glyphs and colors share the index i and must stay in the same order. The tiles are
    // 330 wide with centres 370 apart (-185 and 185), which leaves a gap of 40.
    for (int i = 0; i < 2; ++i) {
        pf::Image* tile = pf::ui::MakePanel(popup.panel, names[i], Vec2(330.f, 360.f), colors[i], 40.f);
        tile->Rect()->Place(Vec2(0.5f), Vec2(i == 0 ? -185.f : 185.f, 60.f), Vec2(330.f, 360.f));
        // The tiles are pictures only and must not take taps.
        tile->raycastTarget = false;
        pf::Image* icon = pf::ui::MakeIcon(tile, glyphs[i], Vec2(170.f));
        icon->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -40.f), Vec2(170.f));
        pf::Text* label = pf::ui::MakeText(tile, names[i], Look(56.f), Vec2(320.f, 80.f));
        label->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 30.f), Vec2(320.f, 80.f));
    }
    screen->nameText = pf::ui::MakeText(popup.panel, "Towerun and Snowbrawl are unlocked", Look(40.f), Vec2(820.f, 70.f));
    screen->nameText->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 330.f), Vec2(820.f, 70.f));
    pf::Button* go = ScreenKit::Button(popup.panel, "GO", Vec2(400.f, 150.f), pf::ui::kGreen, {}, 72.f);
    go->Owner()->SetName("Go");
    go->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 170.f), Vec2(400.f, 150.f));
    Bind(go, screen, &CanvasHomeUnlock::OnClickGotoButton);
    pf::Button* cross = RoundButton(popup.panel, "\xE2\x9C\x95", 100.f, kRed, {});
    cross->Owner()->SetName("NoThanks");
    cross->Rect()->Place(Vec2(1.f, 1.f), Vec2(-20.f, -20.f), Vec2(100.f));
    Bind(cross, screen, &CanvasHomeUnlock::OnClickNoThanksButton);
    screen->noThanksButton = cross->Owner();
    return screen;
}
