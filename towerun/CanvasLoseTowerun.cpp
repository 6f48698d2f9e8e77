/*
 * Ends a lost run: reports the loss, shows a centred ad in place of the banner and offers a retry.
 * The saved level index is read but not changed, and that is what makes the reload build the same
 * level again.
 */
#include "towerun/CanvasLoseTowerun.h"

#include "base/Timer.h"
#include "data/DataManager.h"
#include "monetization/AdCalls.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/GameManagerHost.h"
#include "shell/MiniGameManager.h"
#include "towerun/TowerunAnalytics.h"

namespace {

using pf::Vec2;
using pf::Vec4;
constexpr int kSortOrder = 40;

}  // namespace

// Swaps the banner for the centred ad; ButtonRetry brings the banner back before the reload.
void CanvasLoseTowerun::Open() {
    UICanvas::Open();
    AdCalls::HideBanner();
    AdCalls::ShowMRECs(/*centred=*/true);
}

void CanvasLoseTowerun::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    const DataManager* data = DataManager::Ins();
    // Reports the loss with `false` and no checkpoint record, unlike the win screen, which passes
    // one. Index 0 is sent when there is no data manager.
    TowerunAnalytics::SendEnd(data ? data->gameData.towerun_LevelIndex : 0, false, nullptr);
}

// Works once per screen: retrying_ is set on the first tap and not cleared here, so more taps
// during the 0.15 s delay cannot schedule a second reload.
void CanvasLoseTowerun::ButtonRetry() {
    if (retrying_) return;
    retrying_ = true;
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(SoundType::StoreClick);
    AdCalls::ReShowBanner();
    // On the game manager: it lives until the reload, this screen's routines would not matter.
    Timer::Schedule(GameManagerHost(), kReloadDelay, [] {
        if (MiniGameManager* switcher = MiniGameManager::Instance.Get()) switcher->ReloadCurrentScene();
    });
}

UICanvas* CanvasLoseTowerun::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasLoseTowerun", kSortOrder);
    auto* lose = canvas->Owner()->AddComponent<CanvasLoseTowerun>();
    pf::ui::MakeDim(canvas, 0.6f);
    pf::ui::TextLook title;
    title.size = 120.f;
    title.color = Vec4(1.f, 0.4f, 0.45f, 1.f);
    pf::Text* text = pf::ui::MakeText(canvas, "YOU FELL!", title, Vec2(900.f, 200.f));
    text->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 620.f), Vec2(900.f, 200.f));
    pf::ui::TextLook small;
    small.size = 56.f;
    pf::Text* hint = pf::ui::MakeText(canvas, "The tower ran out of balls", small, Vec2(900.f, 100.f));
    hint->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 490.f), Vec2(900.f, 100.f));
    pf::ui::ButtonLook look;
    look.label.size = 80.f;
    const pf::Ref<CanvasLoseTowerun> self(lose);
    lose->retryButton = pf::ui::MakeButton(canvas, "RETRY", Vec2(600.f, 190.f), look, [self] {
        if (CanvasLoseTowerun* l = self.Get()) l->ButtonRetry();
    });
    lose->retryButton->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -560.f), Vec2(600.f, 190.f));  // below the centred ad
    return lose;
}
