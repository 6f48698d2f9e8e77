/*
 * Runs the mini-game's home screen, where a tap on any free area begins the match. Template() lays
 * a transparent full-screen button under the other widgets and stores the pointers that the base
 * class and this class work with. ButtonStart() reports the start, begins the match and hides the
 * prompt at once, while the screen itself closes after the shop button has slid away. The
 * starting_ flag covers that interval and is cleared on the next opening.
 */
#include "snowbrawl/CanvasHomeSnowbrawl.h"

#include "data/DataManager.h"
#include "monetization/AdCalls.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"
#include "snowbrawl/GameManagerSnowbrawl.h"
#include "snowbrawl/SnowbrawlEvents.h"

namespace {

using pf::Vec2;
using pf::Vec4;
namespace ui = pf::ui;

// Lower than the 40 of the result and revive screens and the 45 of the reward screen.
constexpr int kSortOrder = 20;

}  // namespace

// Supplies the base class with this mini-game's own level counter; without a record it answers 0.
int CanvasHomeSnowbrawl::LevelIndex() const {
    const GameData* data = DataManager::LiveRecord();
    return data ? data->snowbrawl_LevelIndex : 0;
}

int CanvasHomeSnowbrawl::RandomCost() const { return AdCalls::RandomCost(); }

// Undoes what ButtonStart() left behind, the set flag and the hidden prompt; without this, a
// reopened screen would ignore the tap to start.
void CanvasHomeSnowbrawl::OnOpenCanvas() {
    CanvasHomeMiniGame::OnOpenCanvas();
    starting_ = false;
    if (startObj) startObj->SetActive(true);
}

// The screen stays open while the shop button slides out, so further taps can still arrive; the
// flag keeps them from starting the match twice.
void CanvasHomeSnowbrawl::ButtonStart() {
    if (starting_) return;
    starting_ = true;
    // Reported before StartGame(), so the event is given the record as it stood before the match
    // began. A missing record skips the event but not the match.
    if (GameData* data = DataManager::LiveRecord()) SnowbrawlEvents::GameStart(*data);
    if (GameManagerSnowbrawl* game = GameManagerSnowbrawl::Ins.Get()) game->StartGame();
    if (startObj) startObj->SetActive(false);
    // Closing waits for the slide to finish. The reference is checked because the screen may
    // already be gone by then.
    SlideShopAway([self = pf::Ref<CanvasHomeSnowbrawl>(this)] {
        if (CanvasHomeSnowbrawl* home = self.Get()) home->Close();
    });
}

UICanvas* CanvasHomeSnowbrawl::Template() {
    pf::Canvas* canvas = ui::MakeCanvas("CanvasHomeSnowbrawl", kSortOrder);
    auto* home = canvas->Owner()->AddComponent<CanvasHomeSnowbrawl>();
    const pf::Ref<CanvasHomeSnowbrawl> self(home);
    // Turns a member function into a click handler that does nothing once the screen is gone.
    // Handlers inherited from the base class fit too, since a pointer to a base member converts to
    // one of the derived class.
    const auto call = [self](void (CanvasHomeSnowbrawl::*fn)()) {
        return [self, fn] {
            if (CanvasHomeSnowbrawl* h = self.Get()) (h->*fn)();
        };
    };

    // The whole screen starts the match; the buttons sit over it.
    pf::Image* tap = ui::MakeImage(canvas, "TapArea", Vec2(0.f), Vec4(0.f));
    tap->Rect()->Stretch();
    auto* tapButton = tap->Owner()->AddComponent<pf::Button>();
    // No press movement for a button that covers the whole screen.
    tapButton->pressDepth = 0.f;
    tapButton->onClick.AddListener(call(&CanvasHomeSnowbrawl::ButtonStart));

    ui::TextLook title;
    title.size = 130.f;
    title.outline = 9.f;
    pf::Text* name = ui::MakeText(canvas, "SNOWBRAWL", title, Vec2(1000.f, 180.f));
    name->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -330.f), Vec2(1000.f, 180.f));
    // The title, the level label and the prompt are left out of hit testing, so a tap on them
    // reaches the start area underneath.
    name->raycastTarget = false;
    ui::TextLook levelLook;
    levelLook.size = 72.f;
    home->levelTMP = ui::MakeText(canvas, "等级.1", levelLook, Vec2(600.f, 110.f));
    home->levelTMP->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -470.f), Vec2(600.f, 110.f));
    home->levelTMP->raycastTarget = false;

    // Prompt text and hand share this parent, so ButtonStart() hides both with one call.
    pf::GameObject* start = ui::MakeObject("Start", canvas);
    start->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.28f), Vec2(0.f), Vec2(800.f, 300.f));
    ui::TextLook tapLook;
    tapLook.size = 70.f;
    pf::Text* tapText = ui::MakeText(start->GetComponent<pf::RectTransform>(), "点击开始", tapLook, Vec2(800.f, 100.f));
    tapText->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 40.f), Vec2(800.f, 100.f));
    tapText->raycastTarget = false;
    pf::Image* hand = ui::MakeIcon(start->GetComponent<pf::RectTransform>(), "\xE2\x96\xB2", Vec2(110.f));  // ▲, the finger
    hand->Rect()->Place(Vec2(0.5f, 1.f), Vec2(kHandFrom, -90.f), Vec2(150.f));
    hand->raycastTarget = false;
    home->handRT = hand->Rect();
    home->startObj = start;

    ui::ButtonLook round;
    round.face = ui::kBlue;
    round.radius = 60.f;
    pf::Button* settings = ui::MakeButton(canvas, "", Vec2(120.f), round, call(&CanvasHomeSnowbrawl::ButtonSettings));
    settings->Rect()->Place(Vec2(0.f, 1.f), Vec2(100.f, -110.f), Vec2(120.f));
    ui::MakeIcon(settings, "\xE2\x9A\x99", Vec2(74.f));  // ⚙
    pf::Button* back = ui::MakeButton(canvas, "", Vec2(120.f), round, call(&CanvasHomeSnowbrawl::ButtonBack));
    // Placed 150 units to the right of the settings button; both are 120 wide, which leaves a gap
    // of 30.
    back->Rect()->Place(Vec2(0.f, 1.f), Vec2(250.f, -110.f), Vec2(120.f));
    ui::MakeIcon(back, "\xE2\x97\x80", Vec2(64.f));  // ◀

    ui::ButtonLook shopLook;
    shopLook.face = Vec4(1.f, 0.55f, 0.3f, 1.f);
    shopLook.radius = 36.f;
    pf::Button* shop = ui::MakeButton(canvas, "", Vec2(170.f), shopLook, call(&CanvasHomeSnowbrawl::ButtonHumanShop));
    shop->Rect()->Place(Vec2(0.f, 0.5f), Vec2(130.f, 100.f), Vec2(170.f));
    ui::MakeIcon(shop, "\xE2\x98\xBA", Vec2(100.f));  // ☺
    // Kept so that the slide at the start of a match can move the button.
    home->shopRT = shop->Rect();
    pf::Image* notify = ui::MakeImage(shop, "AlphaNotify", Vec2(56.f), Vec4(1.f, 0.2f, 0.25f, 1.f), pf::Shape2D::Circle);
    notify->Rect()->Place(Vec2(1.f, 1.f), Vec2(-8.f, -8.f), Vec2(56.f));
    notify->raycastTarget = false;
    ui::MakeIcon(notify, "!", Vec2(40.f));
    // The whole badge object is stored, so switching it also switches the "!" inside it.
    home->AlphaNotify = notify->Owner();
    return home;
}
