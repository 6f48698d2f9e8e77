/*
 * Shows the screen before a run and hands over to the gameplay display once the run begins.
 * ButtonStart sets the player running first, then slides the shop away, and only when that slide
 * is over closes this screen and opens the HUD. Template builds the widgets and wires the buttons,
 * several of them to handlers inherited from the base class. The `started` flag belongs to the
 * instance and is not cleared here, so another run needs a newly made screen.
 */
#include "towerun/CanvasHomeTowerun.h"

#include "data/DataManager.h"
#include "monetization/AdCalls.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "runner/PlayerCon.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"
#include "towerun/CanvasGameplayTowerun.h"
#include "towerun/TowerunAnalytics.h"
#include "towerun/TowerunScreenParts.h"

#include <string>

namespace {

using pf::Vec2;
using pf::Vec4;
constexpr int kSortOrder = 20;

}  // namespace

// Falls back to index 0, the first level, when there is no live record.
int CanvasHomeTowerun::LevelIndex() const {
    const GameData* data = DataManager::LiveRecord();
    return data ? data->towerun_LevelIndex : 0;
}

int CanvasHomeTowerun::RandomCost() const { return AdCalls::RandomCost(); }

void CanvasHomeTowerun::ButtonStart() {
    if (started) return;  // one run per scene load
    started = true;
    if (GameData* data = DataManager::LiveRecord()) TowerunAnalytics::SendStart(data->towerun_LevelIndex, data->levelCheckPointStart_1);
    if (PlayerCon* player = PlayerCon::Ins()) player->StartStackRunner();
    // The start prompt goes at once, while the rest of the screen is still sliding out.
    if (startObj) startObj->SetActive(false);
    // The callback runs after the slide, when the screen may already be gone, so it holds a
    // pf::Ref and gives up if that is empty. The HUD's own slide starts only if the HUD really
    // opened.
    SlideShopAway([self = pf::Ref<CanvasHomeTowerun>(this)] {
        CanvasHomeTowerun* home = self.Get();
        if (!home) return;
        home->Close();
        if (UIManager* ui = UIManager::Ins())
            if (auto* hud = ui->OpenUI<CanvasGameplayTowerun>(UICanvasID::GameplayTowerun)) hud->OnStartRunning();
    });
}

UICanvas* CanvasHomeTowerun::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasHomeTowerun", kSortOrder);
    auto* home = canvas->Owner()->AddComponent<CanvasHomeTowerun>();
    const pf::Ref<CanvasHomeTowerun> self(home);
    // Turns a member function into a button callback that does nothing once the screen is gone.
    // Handlers inherited from the base class fit too, since a pointer to a base member converts to
    // one of the derived class.
    auto call = [self](void (CanvasHomeTowerun::*fn)()) {
        return [self, fn] {
            if (CanvasHomeTowerun* h = self.Get()) (h->*fn)();
        };
    };

    home->backButton = TowerunScreenParts::RoundButton(canvas, "\xE2\x97\x80", Vec2(0.f, 1.f), Vec2(110.f, -120.f),
                                                       call(&CanvasHomeTowerun::ButtonBack), Vec4(0.95f, 0.55f, 0.2f, 1.f));  // ◀
    TowerunScreenParts::RoundButton(canvas, "\xE2\x9A\x99", Vec2(0.f, 1.f), Vec2(110.f, -280.f),
                                    call(&CanvasHomeTowerun::ButtonSettings));  // ⚙
    home->levelTMP = TowerunScreenParts::LevelLabel(canvas);
    TowerunScreenParts::MoneyCounter(canvas);

    // The title over the road.
    pf::ui::TextLook title;
    title.size = 130.f;
    title.color = Vec4(1.f, 0.85f, 0.3f, 1.f);
    pf::Text* name = pf::ui::MakeText(canvas, "TOWERUN", title, Vec2(900.f, 180.f));
    name->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -520.f), Vec2(900.f, 180.f));

    // Character shop on the left side, with its badge.
    pf::ui::ButtonLook shopLook;
    shopLook.face = Vec4(0.62f, 0.4f, 0.95f, 1.f);
    shopLook.label.size = 44.f;
    pf::Button* shop = pf::ui::MakeButton(canvas, "", Vec2(180.f), shopLook, call(&CanvasHomeTowerun::ButtonHumanShop));
    shop->Rect()->Place(Vec2(0.f, 0.5f), Vec2(60.f, 180.f), Vec2(180.f));
    pf::ui::MakeIcon(shop, "\xE2\x98\xBA", Vec2(110.f));  // ☺
    // The badge is a child of the shop button, so it moves along when the button slides away.
    pf::Image* badge = pf::ui::MakeImage(shop, "AlphaNotify", Vec2(50.f), Vec4(1.f, 0.2f, 0.25f, 1.f), pf::Shape2D::Circle);
    badge->Rect()->Place(Vec2(1.f, 1.f), Vec2(-12.f, -12.f), Vec2(50.f));
    home->shopRT = shop->Rect();
    home->AlphaNotify = badge->Owner();

    // Start: a big button in the lower half with the hand swaying under it.
    pf::GameObject* start = pf::ui::MakeObject("StartObj", canvas);
    start->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 560.f), Vec2(900.f, 420.f));
    pf::ui::ButtonLook go;
    go.label.size = 84.f;
    home->startButton = pf::ui::MakeButton(start->GetComponent<pf::RectTransform>(), "TAP TO START", Vec2(760.f, 190.f), go,
                                           call(&CanvasHomeTowerun::ButtonStart));
    home->startButton->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -110.f), Vec2(760.f, 190.f));
    pf::Image* hand = pf::ui::MakeIcon(start->GetComponent<pf::RectTransform>(), "\xE2\x98\x9D", Vec2(150.f));  // ☝
    hand->Rect()->Place(Vec2(0.5f, 0.f), Vec2(kHandFrom, -40.f), Vec2(150.f));
    // The hand is decoration and must not catch taps meant for the button.
    hand->raycastTarget = false;
    home->handRT = hand->Rect();
    home->startObj = start;
    return home;
}
