/*
 * Builds the screen that offers the two mini-games and carries the choice into a scene change.
 * Template creates the object tree and stores the parts that change later in the component's
 * fields; OnOpenCanvas fills them from the saved record. The arrows and play buttons share
 * miniGameIndex: 0 is Towerun, 1 is Snowbrawl. While the cards are browsed it must agree with the
 * row's x position (0 or -1400) and with which arrow is dimmed, so opening and the arrows change
 * all three together.
 */
#include "snowbrawl/CanvasSelectMiniGame.h"

#include "data/DataManager.h"
#include "data/Prefs.h"
#include "monetization/AdCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/GameHooks.h"
#include "shell/MiniGameManager.h"

#include <vector>

namespace {

using pf::Vec2;
using pf::Vec4;
namespace ui = pf::ui;

constexpr int kSortOrder = 30;
constexpr float kDimmed = 0.3f;

void SetAlpha(pf::Image* image, float alpha) {
    if (image) image->color.a = alpha;
}

void SetShown(pf::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

bool KeySet(const char* key) {
    const pf::Store* store = Prefs::CurrentStore();
    return store && store->HasKey(key);
}

void Mark(const char* key) {
    if (pf::Store* store = Prefs::CurrentStore()) store->SetInt(key, 1);
}

}  // namespace

void CanvasSelectMiniGame::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    // The screen can be opened again after a slide to the second card, so index, arrow dimming and
    // row position all return to the first card here.
    miniGameIndex = 0;
    SetAlpha(leftImg, kDimmed);
    SetAlpha(rightImg, 1.f);
    const DataManager* data = DataManager::Ins();
    const GameData* record = data ? &data->gameData : nullptr;
    // Saved indexes count from 0 and the label from 1: a saved 4 reads as 等级5, and a missing
    // record as 等级1.
    if (stackBallLvTmp) stackBallLvTmp->SetText("等级" + std::to_string((record ? record->towerun_LevelIndex : 0) + 1));
    if (snowBrawlLvTmp) snowBrawlLvTmp->SetText("等级" + std::to_string((record ? record->snowbrawl_LevelIndex : 0) + 1));
    if (listGameTf) listGameTf->SetLocalPosition(pf::Vec3(0.f, listGameTf->LocalPosition().y, listGameTf->LocalPosition().z));
    // L is the saved main level plus one, the scale that kTowerunLevel and kSnowbrawlLevel use. A
    // saved level of 2 gives 3, which opens Towerun (3) and leaves Snowbrawl (6) locked until the
    // saved level is 5.
    const int L = (record ? record->level : 0) + 1;
    SetShown(lockObj1, L < kTowerunLevel);
    SetShown(lockObj2, L < kSnowbrawlLevel);
    // The badge needs both an open game and an unset played key, so it never shows on a locked
    // card. The card's play button writes the key.
    SetShown(newMini_1_Object, L >= kTowerunLevel && !KeySet(kPlayedTowerunKey));
    SetShown(newMini_2_Object, L >= kSnowbrawlLevel && !KeySet(kPlayedSnowbrawlKey));
    SetShown(blockerObj, false);
}

void CanvasSelectMiniGame::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    AdCalls::ReShowBanner();
}

void CanvasSelectMiniGame::ButtonBack() { Close(); }

// Moves the row by a relative amount from where it stands now, so it must start from rest. Halfway
// to -1400, a left press would start at -700 and aim for 700; the blocker therefore stays on until
// the tween completes.
void CanvasSelectMiniGame::Slide(float by, float seconds) {
    SetShown(blockerObj, true);
    if (!listGameTf) return;
    const pf::Ref<CanvasSelectMiniGame> self(this);
    pf::Transform* row = listGameTf;
    const pf::Vec3 to = row->LocalPosition() + pf::Vec3(by, 0.f, 0.f);
    pf::Tween::LocalMove(row, to, seconds).SetEase(pf::Ease::Linear).OnComplete([self] {
        if (CanvasSelectMiniGame* s = self.Get()) SetShown(s->blockerObj, false);
    });
}

// Brings the second card to the centre by shifting the row left. Without the index guard, a press
// on the dimmed arrow would slide the row past the last card.
void CanvasSelectMiniGame::ButtonRight() {
    if (miniGameIndex != 0) return;
    SetAlpha(leftImg, 1.f);
    miniGameIndex = 1;
    SetAlpha(rightImg, kDimmed);
    Slide(-DISTANCE, kRightSeconds);
}

void CanvasSelectMiniGame::ButtonLeft() {
    if (miniGameIndex != 1) return;
    SetAlpha(rightImg, 1.f);
    miniGameIndex = 0;
    SetAlpha(leftImg, kDimmed);
    Slide(DISTANCE, kLeftSeconds);
}

void CanvasSelectMiniGame::ButtonPlay() {
    AdCalls::ReShowBanner();
    Scene scene = Scene::Game;
    switch (miniGameIndex) {
    case 0: scene = Scene::Towerun; break;
    case 1: scene = Scene::Snowbrawl; break;
    default: pf::Log::Error("Error: Mini Game doesn't exists !!?"); return;
    }
    GameHooks::Call(GameHooks::clearBreakBlockSpawnEffect);
    MiniGameManager* switcher = MiniGameManager::Instance.Get();
    if (!switcher) {
        pf::Log::Error("CanvasSelectMiniGame: no scene switcher");
        return;
    }
    // The set-up callback holds a checked reference instead of the raw pointer, because the
    // manager may be gone when it runs.
    pf::Ref<MiniGameManager> target(switcher);
    if (scene == Scene::Towerun)
        switcher->ChangeScene(scene, [target] {
            if (MiniGameManager* m = target.Get()) m->InitTowerunMode();
        });
    else
        switcher->ChangeScene(scene, [target] {
            if (MiniGameManager* m = target.Get()) m->InitSnowbrawlMode();
        });
}

// Sets the index itself, so the card plays its own game whatever the arrows last chose. The key
// written first keeps the badge hidden the next time the screen opens.
void CanvasSelectMiniGame::ButtonPlay1() {
    Mark(kPlayedTowerunKey);
    miniGameIndex = 0;
    ButtonPlay();
}

void CanvasSelectMiniGame::ButtonPlay2() {
    Mark(kPlayedSnowbrawlKey);
    miniGameIndex = 1;
    ButtonPlay();
}

namespace {

// One card: title, picture, level label, "new" badge, lock cover and its own play button.
struct Card {
    pf::Text* level;
    pf::GameObject* lock;
    pf::GameObject* fresh;
};

// Discs are placed relative to the card's centre and created in list order, so eyes come after the
// head they sit on.
struct Picture {
    struct Disc {
        Vec2 at;
        float size;
        Vec4 color;
    };
    std::vector<Disc> discs;
};

Picture BallStack() {
    return {{{Vec2(0.f, -30.f), 170.f, Vec4(0.3f, 0.6f, 1.f, 1.f)},
             {Vec2(0.f, 110.f), 150.f, Vec4(1.f, 0.85f, 0.2f, 1.f)},
             {Vec2(0.f, 235.f), 130.f, Vec4(0.95f, 0.35f, 0.4f, 1.f)}}};
}

Picture Snowman() {
    const Vec4 snow(1.f), coal(0.15f, 0.15f, 0.2f, 1.f);
    return {{{Vec2(0.f, -20.f), 220.f, snow},
             {Vec2(0.f, 150.f), 160.f, snow},
             {Vec2(-28.f, 170.f), 22.f, coal},
             {Vec2(28.f, 170.f), 22.f, coal},
             {Vec2(0.f, 140.f), 26.f, Vec4(1.f, 0.55f, 0.15f, 1.f)}}};
}

// Returns the three parts that OnOpenCanvas updates. The lock cover is created last, after the
// play button and the badge, so it lies over both.
Card MakeCard(pf::GameObject* row, float x, const char* title, const Picture& picture, Vec4 color, std::function<void()> play) {
    pf::Image* card = ui::MakePanel(row->GetComponent<pf::RectTransform>(), title, Vec2(860.f, 1100.f), color, 60.f);
    card->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(x, 0.f), Vec2(860.f, 1100.f));
    ui::TextLook titleLook;
    titleLook.size = 96.f;
    titleLook.outline = 7.f;
    ui::MakeText(card, title, titleLook, Vec2(800.f, 140.f))->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -110.f), Vec2(800.f, 140.f));
    // The picture: a stack of balls (Towerun) or a snowman (Snowbrawl), drawn from circles.
    for (const Picture::Disc& d : picture.discs) {
        pf::Image* disc = ui::MakeImage(card, "Disc", Vec2(d.size), d.color, pf::Shape2D::Circle);
        disc->Rect()->Place(Vec2(0.5f, 0.5f), d.at, Vec2(d.size));
        disc->raycastTarget = false;
    }
    ui::TextLook levelLook;
    levelLook.size = 64.f;
    pf::Text* level = ui::MakeText(card, "等级1", levelLook, Vec2(600.f, 100.f));
    level->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 330.f), Vec2(600.f, 100.f));
    pf::Button* button = ui::MakeButton(card, "开始", Vec2(480.f, 150.f), {}, std::move(play));
    button->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 150.f), Vec2(480.f, 150.f));
    pf::Image* fresh = ui::MakePanel(card, "New", Vec2(200.f, 90.f), Vec4(1.f, 0.25f, 0.3f, 1.f), 40.f);
    fresh->Rect()->Place(Vec2(1.f, 1.f), Vec2(-110.f, -40.f), Vec2(200.f, 90.f));
    fresh->raycastTarget = false;
    ui::TextLook newLook;
    newLook.size = 48.f;
    ui::MakeText(fresh, "NEW", newLook);
    // The lock cover takes the pointer, so a locked card cannot be played.
    pf::Image* lock = ui::MakePanel(card, "Lock", Vec2(860.f, 1100.f), Vec4(0.05f, 0.07f, 0.15f, 0.75f), 60.f);
    lock->Rect()->Stretch();
    ui::TextLook lockLook;
    lockLook.size = 200.f;
    ui::MakeText(lock, "锁", lockLook, Vec2(400.f, 300.f))->raycastTarget = false;
    return {level, lock->Owner(), fresh->Owner()};
}

}  // namespace

UICanvas* CanvasSelectMiniGame::Template() {
    pf::Canvas* canvas = ui::MakeCanvas("CanvasSelectMiniGame", kSortOrder);
    auto* screen = canvas->Owner()->AddComponent<CanvasSelectMiniGame>();
    const pf::Ref<CanvasSelectMiniGame> self(screen);
    // Turns a member function into a button callback. It captures a reference, not the bare
    // pointer, so a press after the screen is gone does nothing.
    const auto call = [self](void (CanvasSelectMiniGame::*fn)()) {
        return [self, fn] {
            if (CanvasSelectMiniGame* s = self.Get()) (s->*fn)();
        };
    };
    ui::MakeDim(canvas, 0.6f);

    pf::GameObject* row = ui::MakeObject("ListGame", canvas);
    row->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 60.f), Vec2(1080.f, 1100.f));
    screen->listGameTf = row->GetTransform();
    const Card towerun = MakeCard(row, 0.f, "TOWERUN", BallStack(), Vec4(0.95f, 0.55f, 0.3f, 1.f),
                                  call(&CanvasSelectMiniGame::ButtonPlay1));
    // The offset equals the slide length, so one slide centres this card exactly. At 1400 its left
    // edge is at 970 (1400 - 430), well outside the row's half width of 540.
    const Card snowbrawl = MakeCard(row, DISTANCE, "SNOWBRAWL", Snowman(), Vec4(0.35f, 0.6f, 0.95f, 1.f),
                                    call(&CanvasSelectMiniGame::ButtonPlay2));
    screen->stackBallLvTmp = towerun.level;
    screen->snowBrawlLvTmp = snowbrawl.level;
    screen->lockObj1 = towerun.lock;
    screen->lockObj2 = snowbrawl.lock;
    screen->newMini_1_Object = towerun.fresh;
    screen->newMini_2_Object = snowbrawl.fresh;

    ui::ButtonLook arrowLook;
    arrowLook.face = ui::kBlue;
    arrowLook.radius = 60.f;
    pf::Button* left = ui::MakeButton(canvas, "", Vec2(120.f), arrowLook, call(&CanvasSelectMiniGame::ButtonLeft));
    left->Rect()->Place(Vec2(0.f, 0.5f), Vec2(75.f, 60.f), Vec2(120.f));
    // The icon, not the button, is kept for dimming: a dimmed arrow can still be pressed, and the
    // index guards in ButtonLeft and ButtonRight ignore it.
    screen->leftImg = ui::MakeIcon(left, "\xE2\x97\x80", Vec2(64.f));  // ◀
    pf::Button* right = ui::MakeButton(canvas, "", Vec2(120.f), arrowLook, call(&CanvasSelectMiniGame::ButtonRight));
    right->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-75.f, 60.f), Vec2(120.f));
    screen->rightImg = ui::MakeIcon(right, "\xE2\x96\xB6", Vec2(64.f));  // ▶

    pf::Button* back = ui::MakeButton(canvas, "", Vec2(120.f), arrowLook, call(&CanvasSelectMiniGame::ButtonBack));
    back->Rect()->Place(Vec2(0.f, 1.f), Vec2(100.f, -110.f), Vec2(120.f));
    ui::MakeIcon(back, "\xE2\x9C\x95", Vec2(64.f));  // ✕

    // Swallows the pointer while the cards slide.
    pf::Image* blocker = ui::MakeImage(canvas, "Blocker", Vec2(0.f), Vec4(0.f));
    // Created with zero size and zero alpha; stretching makes it cover the canvas while it stays
    // invisible. It comes after the buttons, so it lies over them.
    blocker->Rect()->Stretch();
    screen->blockerObj = blocker->Owner();
    blocker->Owner()->SetActive(false);
    return screen;
}
