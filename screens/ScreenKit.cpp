/*
 * Gives the screens a shared set of helpers: access to the record and services, builders for
 * common widgets, small animations and a few steps of the game's flow. The service helpers look up
 * the live instance on each call and do nothing, or return null, when it is absent, so screens can
 * run in scenes that lack one. The builders create objects under a given parent and return
 * pointers for the screen to keep; several leave the press handler or the placement to the caller.
 * Ad badges need their calls in order: AdBadge, then WatchAdBadge, then ShowAdBadge whenever the
 * offer changes.
 */
#include "screens/ScreenKit.h"

#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "monetization/CheckAdsReward.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include "shell/AudioManager.h"
#include "shell/UICanvas.h"

namespace ScreenKit {

using pf::Vec2;
using pf::Vec4;

// May be null, so callers test it; the pointer is fetched for each use and not kept across an ad
// or a timer.
GameData* Record() { return DataManager::LiveRecord(); }

// Changes made through Record stay in memory until this is called.
void SaveNow() {
    if (DataManager* data = DataManager::Ins()) data->SaveData();
}

void Sound(SoundType type) {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(type);
}

void Vibrate(pf::HapticKind kind) {
    if (AudioManager* audio = AudioManager::Ins()) audio->MakeVibrate(kind);
}

void Show(pf::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void Show(pf::Component* part, bool shown) {
    // Switches the whole object that owns the component, so its children and sibling components go
    // with it.
    if (part) part->Owner()->SetActive(shown);
}

// Looks at the hierarchy, so a part that is itself active still counts as not shown when a parent
// is hidden.
bool Shown(const pf::Component* part) { return part && part->Owner()->ActiveInHierarchy(); }

const GameConfigSO* Config() {
    const AssetHolder* holder = AssetHolder::Ins();
    return holder ? holder->gameConfigSO : nullptr;
}

pf::Canvas* CanvasOf(const UICanvas* screen) { return screen ? screen->Owner()->GetComponent<pf::Canvas>() : nullptr; }

pf::ui::TextLook Look(float size, Vec4 color, pf::Align align) {
    pf::ui::TextLook look;
    look.size = size;
    look.color = color;
    // Large text gets the thicker outline: a 96 title gets 6, a 60 label gets 4, and 80 itself
    // already counts as large.
    look.outline = size >= 80.f ? 6.f : 4.f;
    look.align = align;
    return look;
}

pf::Button* Button(pf::Component* parent, const std::string& label, Vec2 size, Vec4 face,
                   std::function<void()> onClick, float labelSize) {
    pf::ui::ButtonLook look;
    look.face = face;
    // The corner follows the height up to a cap: a button 110 high gets 38.5, while 130 would give
    // 45.5 and is held at 40.
    look.radius = std::min(40.f, size.y * 0.35f);
    look.label = Look(labelSize);
    return pf::ui::MakeButton(parent, label, size, look, std::move(onClick));
}

pf::Button* RoundButton(pf::Component* parent, const std::string& glyph, float diameter, Vec4 face,
                        std::function<void()> onClick) {
    pf::ui::ButtonLook look;
    look.face = face;
    // Half the diameter as corner radius turns the square button into a circle. The glyph is added
    // as a separate icon at 60% of the diameter, which is why the button's own label is empty.
    look.radius = diameter * 0.5f;
    look.edgeDepth = 10.f;
    pf::Button* button = pf::ui::MakeButton(parent, "", Vec2(diameter), look, std::move(onClick));
    pf::ui::MakeIcon(button, glyph, Vec2(diameter * 0.6f));
    return button;
}

// The measures follow from the height, so the badge scales as one. At 260 by 80 the ends are
// rounded by 40, the coin is 64 wide and the text box is 180 by 80.
Badge PriceBadge(pf::Component* parent, Vec2 size) {
    pf::Image* pill = pf::ui::MakePanel(parent, "Price", size, Vec4(0.f, 0.f, 0.f, 0.3f), size.y * 0.5f);
    // The badge often lies on a button; as a raycast target it would catch the press meant for the
    // button below.
    pill->raycastTarget = false;
    pf::Image* coin = pf::ui::MakeImage(pill, "Coin", Vec2(size.y * 0.8f), pf::ui::kGold, pf::Shape2D::Circle);
    coin->Rect()->Place(Vec2(0.f, 0.5f), Vec2(size.y * 0.55f, 0.f), Vec2(size.y * 0.8f));
    coin->raycastTarget = false;
    pf::ui::MakeIcon(coin, "$", Vec2(size.y * 0.5f), Vec4(0.8f, 0.55f, 0.05f, 1.f));
    pf::Text* text = pf::ui::MakeText(pill, "", Look(size.y * 0.62f), Vec2(size.x - size.y, size.y));
    text->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-8.f, 0.f), Vec2(size.x - size.y, size.y));
    return {pill->Owner(), text};
}

// Same proportions as PriceBadge, so the two can take turns in one place. It also returns the disc
// as icon, which WatchAdBadge needs.
Badge AdBadge(pf::Component* parent, Vec2 size, const std::string& label) {
    pf::Image* pill = pf::ui::MakePanel(parent, "Ad", size, Vec4(0.f, 0.f, 0.f, 0.3f), size.y * 0.5f);
    pill->raycastTarget = false;
    pf::Image* play = pf::ui::MakeImage(pill, "Play", Vec2(size.y * 0.8f), kPurple, pf::Shape2D::Circle);
    play->Rect()->Place(Vec2(0.f, 0.5f), Vec2(size.y * 0.55f, 0.f), Vec2(size.y * 0.8f));
    play->raycastTarget = false;
    pf::ui::MakeIcon(play, "\xE2\x96\xB6", Vec2(size.y * 0.45f));  // ▶
    // An empty label falls back to "AD"; the upgrade cards pass "FREE".
    pf::Text* text = pf::ui::MakeText(pill, label.empty() ? "AD" : label, Look(size.y * 0.55f),
                                      Vec2(size.x - size.y, size.y));
    text->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-8.f, 0.f), Vec2(size.x - size.y, size.y));
    return {pill->Owner(), text, play};
}

void WatchAdBadge(pf::Button* button, const Badge& offer) { CheckAdsReward::AddTo(button, offer.icon); }

void ShowAdBadge(pf::GameObject* offer, bool shown) {
    Show(offer, shown);
    // The check sits on the button, not on the badge, so it is looked up on the badge's direct
    // parent. The badge must therefore stay an immediate child of the button given to
    // WatchAdBadge; put deeper, it would no longer find the check.
    CheckAdsReward* check = offer ? offer->GetTransform()->Parent()->Owner()->GetComponent<CheckAdsReward>() : nullptr;
    // Tells the check whether this button currently offers an ad, so a hidden badge does not count
    // as needing one loaded.
    if (check) check->SetLoadNeeded(shown);
}

void IconView::Apply(const IconLook& look) const {
    if (tile) tile->color = look.background;
    if (glyph) {
        glyph->glyph = look.glyph;
        glyph->color = look.color;
        // An empty glyph hides the glyph's object but leaves the tile, and a later look with a
        // glyph brings it back.
        glyph->Owner()->SetActive(!look.glyph.empty());
    }
}

// Starts with a white tile and no glyph; IconView::Apply gives it its look. The corner radius uses
// the shorter side, so a tall tile keeps moderate corners: 200 by 300 gives 44.
IconView Icon(pf::Component* parent, const std::string& name, Vec2 size) {
    IconView view;
    view.tile = pf::ui::MakePanel(parent, name, size, pf::ui::kWhite, std::min(size.x, size.y) * 0.22f);
    view.tile->raycastTarget = false;
    view.glyph = pf::ui::MakeIcon(view.tile, "", size * 0.7f);
    view.glyph->glyphOutline = 3.f;
    view.glyph->glyphOutlineColor = pf::ui::kOutline;
    return view;
}

// The panel's colour is a default that callers may replace, as the settings and upgrade screens
// do. Both parts are returned so that content can be added to the panel.
Popup MakePopup(pf::Canvas* canvas, Vec2 panelSize, Vec2 centre) {
    Popup popup;
    popup.dim = pf::ui::MakeDim(canvas, 0.6f);
    popup.panel = pf::ui::MakePanel(canvas, "Panel", panelSize, Vec4(0.98f, 0.96f, 0.92f, 1.f), 56.f);
    popup.panel->Rect()->Place(Vec2(0.5f), centre, panelSize);
    popup.panel->edgeDepth = 14.f;
    return popup;
}

void PopIn(pf::Transform* t) {
    if (!t) return;
    // A pop still running from an earlier opening would go on writing the scale, so it is ended
    // before the start value is set.
    pf::Tween::KillTarget(t);
    t->SetLocalScale(pf::Vec3(0.6f));
    // OutBack runs a little past full size and settles at 1. Popups such as the settings open over
    // a paused game, hence SetUpdate(true).
    pf::Tween::Scale(t, 1.f, 0.32f).SetEase(pf::Ease::OutBack).SetUpdate(true);
}

pf::Text* Title(pf::Component* parent, const std::string& text, float y, float size) {
    pf::Text* title = pf::ui::MakeText(parent, text, Look(size), Vec2(900.f, size * 1.4f));
    // The box is 1.4 times the text size in height, so a 96 title gets 134.4. y counts from the
    // parent's top edge, with negative values going down.
    title->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, y), Vec2(900.f, size * 1.4f));
    return title;
}

void SetAnchorX(pf::RectTransform* rect, float x) {
    // The other coordinate is read at the moment of the call, which lets an x tween and a y tween
    // run on the same rect without undoing each other.
    if (rect) rect->SetAnchoredPosition(Vec2(x, rect->AnchoredPosition().y));
}

void SetAnchorY(pf::RectTransform* rect, float y) {
    if (rect) rect->SetAnchoredPosition(Vec2(rect->AnchoredPosition().x, y));
}

pf::TweenHandle TweenAnchorX(pf::RectTransform* rect, float to, float seconds) {
    if (!rect) return {};
    // The tween works through a getter and a setter, so it starts from wherever the rect is.
    // SetTarget ties it to the rect, so that Tween::KillTarget on the rect can find it. A null
    // rect gives an empty handle.
    return pf::Tween::To([rect] { return rect->AnchoredPosition().x; }, [rect](float x) { SetAnchorX(rect, x); }, to,
                         seconds)
        .SetTarget(rect);
}

pf::TweenHandle TweenAnchorY(pf::RectTransform* rect, float to, float seconds) {
    if (!rect) return {};
    return pf::Tween::To([rect] { return rect->AnchoredPosition().y; }, [rect](float y) { SetAnchorY(rect, y); }, to,
                         seconds)
        .SetTarget(rect);
}

}  // namespace ScreenKit

#include "platform/anim/Animator.h"

#include <memory>

namespace ScreenKit {

// The trigger string names the clip, the state and the trigger alike, so callers fire the
// animation by that one name.
pf::Animator* AddPressAnim(pf::GameObject* button, const char* trigger, bool wiggle) {
    auto* anim = button->AddComponent<pf::Animator>();
    // Unscaled time keeps the button's feedback moving while the game is paused.
    anim->updateMode = pf::Animator::UpdateMode::Unscaled;
    auto idle = std::make_shared<pf::AnimationClipDef>();
    idle->name = "Idle";
    // Idle has a single key for scale and one for rotation, so coming back to it rests the button
    // at normal size and upright.
    idle->AddScale({{0.f, pf::Vec3(1.f)}});
    idle->AddRotation({{0.f, pf::Vec3(0.f)}});
    auto press = std::make_shared<pf::AnimationClipDef>();
    press->name = trigger;
    if (wiggle) {
        // Swings 12 degrees one way, 12 the other, then 8 back, and ends upright after 0.32
        // seconds. The other variant swells to 1.15 at 0.1 seconds and is back at 1 after 0.26.
        press->AddRotation({{0.f, pf::Vec3(0.f)},
                            {0.08f, pf::Vec3(0.f, 0.f, 12.f)},
                            {0.16f, pf::Vec3(0.f, 0.f, -12.f)},
                            {0.24f, pf::Vec3(0.f, 0.f, 8.f)},
                            {0.32f, pf::Vec3(0.f)}});
    } else {
        press->AddScale({{0.f, pf::Vec3(1.f)}, {0.1f, pf::Vec3(1.15f)}, {0.26f, pf::Vec3(1.f)}});
    }
    anim->AddState("Idle", idle);
    anim->AddState(trigger, press);
    // Starting from any state means a second press does not have to wait for the first animation
    // to return to Idle.
    anim->AddTriggerTransition(pf::Animator::kAnyState, trigger, trigger);
    anim->AddExitTransition(trigger, "Idle");
    return anim;
}

}  // namespace ScreenKit

#include "base/Timer.h"
#include "shell/CanvasFlashScreen.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ScreenKit {

// The flash is started first and the level is reloaded kReloadDelay later, so the flash has begun
// by the time the scene changes.
void ChangeToHome() {
    if (UIManager* ui = UIManager::Ins())
        if (auto* flash = ui->OpenUI<CanvasFlashScreen>(UICanvasID::FlashScreen)) flash->FlashIn();
    GameManager* game = GameManager::Ins();
    if (!game) return;
    // Set before the timer starts, so the flag already holds during the wait.
    game->isFlashScreen = true;
    // This timer is given no owner, unlike Timer::Schedule, so it does not hang on the screen that
    // asked for the change. The manager is looked up again when it fires.
    Timer::ScheduleSupreme(kReloadDelay, [] {
        if (GameManager* g = GameManager::Ins()) g->ReloadLevel();
    });
}


}  // namespace ScreenKit

#include "screens/CanvasEndGame.h"
#include "screens/ScreenLinks.h"
#include "shell/CameraCon.h"

#include <algorithm>

namespace ScreenKit {

void AssignModelCamera(pf::Canvas* canvas) {
    if (CameraCon* rig = CameraCon::Ins()) rig->AssignCam(canvas);
}

// The counterpart of AssignModelCamera; it takes no canvas, as it switches off the rig's camera
// whichever canvas had it.
void ReleaseModelCamera() {
    if (CameraCon* rig = CameraCon::Ins()) rig->DisableCam();
}

// Tells whatever waits behind a popup that it has closed. Outside the Game scene that goes through
// ScreenLinks; in the Game scene it clears IsPopup on the end screen. Without a GameManager the
// second path is taken.
void ClearEndScreenPopup() {
    const GameManager* game = GameManager::Ins();
    if (game && game->currentScene != Scene::Game) {
        ScreenLinks::Call(ScreenLinks::miniGamePopupClosed);
        return;
    }
    UIManager* ui = UIManager::Ins();
    // The end screen may not have been created yet; the dictionary is checked first, so that it is
    // asked for just when it has an entry.
    if (!ui || !ui->UICanvasReferenceDict.count(UICanvasID::EndGame)) return;
    if (auto* end = ui->GetUICanvas<CanvasEndGame>(UICanvasID::EndGame)) end->IsPopup = false;
}

void ForgetNewBall(GameData& data, BallId id) {
    // Removes every entry with this id and changes nothing if there is none. Like MarkNewBall it
    // does not save, which is left to the caller.
    std::erase(data.notifyBall, int(id));
}

void MarkNewBall(GameData& data, BallId id) {
    // Keeps ids unique: with 3 and 5 in the list, adding 5 changes nothing and adding 7 appends
    // it.
    if (std::find(data.notifyBall.begin(), data.notifyBall.end(), int(id)) == data.notifyBall.end())
        data.notifyBall.push_back(int(id));
}

}  // namespace ScreenKit

namespace ScreenKit {

void PlaceCentre(pf::RectTransform* rect, pf::Vec2 anchor, pf::Vec2 centre, pf::Vec2 size) {
    if (!rect) return;
    // Both anchors at one point make the size delta the actual size, whatever the parent measures.
    // With the pivot in the middle, the given position is the rect's centre.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pf::Vec2(0.5f));
    rect->SetAnchoredPosition(centre);
    rect->SetSizeDelta(size);
}

// Draws a padlock from a ring and a panel. The root gets a size but no position, so the caller
// places it.
pf::GameObject* LockIcon(pf::Component* parent, float size, pf::Vec4 color) {
    pf::GameObject* lock = pf::ui::MakeObject("Lock", parent);
    lock->GetComponent<pf::RectTransform>()->SetSizeDelta(pf::Vec2(size));
    pf::Image* shackle = pf::ui::MakeImage(lock->GetComponent<pf::RectTransform>(), "Shackle", pf::Vec2(size * 0.6f), color,
                                           pf::Shape2D::Ring);
    shackle->thickness = size * 0.12f;
    shackle->raycastTarget = false;
    PlaceCentre(shackle->Rect(), pf::Vec2(0.5f), pf::Vec2(0.f, size * 0.18f), pf::Vec2(size * 0.6f));
    pf::Image* body = pf::ui::MakePanel(lock->GetComponent<pf::RectTransform>(), "Body", pf::Vec2(size * 0.8f, size * 0.55f), color,
                                        size * 0.1f);
    body->raycastTarget = false;
    // The body overlaps the ring's lower part. At size 100 the ring spans -12 to 48 in height and
    // the body -45.5 to 9.5, so just the upper arch stands out.
    PlaceCentre(body->Rect(), pf::Vec2(0.5f), pf::Vec2(0.f, -size * 0.18f), pf::Vec2(size * 0.8f, size * 0.55f));
    return lock;
}

pf::Transform* LightRays(pf::Component* parent, float size, pf::Vec4 color) {
    pf::GameObject* light = pf::ui::MakeObject("Light", parent);
    light->GetComponent<pf::RectTransform>()->SetSizeDelta(pf::Vec2(size));
    pf::RectTransform* root = light->GetComponent<pf::RectTransform>();
    // The glow uses the beams' colour at 80% of their alpha.
    pf::Image* disc = pf::ui::MakeImage(root, "Glow", pf::Vec2(size * 0.7f), pf::Vec4(pf::Vec3(color), color.a * 0.8f),
                                        pf::Shape2D::Circle);
    disc->raycastTarget = false;
    for (int i = 0; i < 4; ++i) {
        pf::Image* beam = pf::ui::MakePanel(root, "Beam", pf::Vec2(size, size * 0.09f), color, size * 0.045f);
        beam->raycastTarget = false;
        // The beams stand at 0, 45, 90 and 135 degrees. A bar looks the same after half a turn, so
        // four of them cover the full circle and a fifth at 180 would repeat the first.
        beam->GetTransform()->SetLocalEuler(pf::Vec3(0.f, 0.f, 45.f * float(i)));
    }
    return light->GetTransform();
}

}  // namespace ScreenKit

namespace ScreenKit {

pf::Button* AdButton(pf::Component* parent, const std::string& label, Vec2 size, Vec4 face, float labelSize) {
    // The button's own label stays empty because the text must make room for the disc; it is added
    // below in a narrower box.
    pf::Button* button = Button(parent, "", size, face, {});
    const float disc = size.y * 0.6f;
    // On a purple face the disc turns white and its arrow purple, since a purple disc would vanish
    // there.
    pf::Image* play = pf::ui::MakeImage(button, "Play", Vec2(disc), face == kPurple ? pf::ui::kWhite : kPurple, pf::Shape2D::Circle);
    play->Rect()->Place(Vec2(0.f, 0.5f), Vec2(size.y * 0.25f, 0.f), Vec2(disc));
    play->raycastTarget = false;
    pf::ui::MakeIcon(play, "\xE2\x96\xB6", Vec2(disc * 0.55f), face == kPurple ? kPurple : pf::ui::kWhite);  // ▶
    // What the disc and the margins leave over: a button of 600 by 110 has a disc of 66 and a text
    // box of 479 by 88.
    const Vec2 textSize(size.x - disc - size.y * 0.5f, size.y * 0.8f);
    pf::Text* text = pf::ui::MakeText(button, label, Look(labelSize), textSize);
    text->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-size.y * 0.2f, 0.f), textSize);
    // The ad check is attached right here, so a button made this way needs no WatchAdBadge.
    CheckAdsReward::AddTo(button, play);
    return button;
}

// Made without a press handler; the caller attaches one with Bind, as the upgrade popup does for
// its skip button.
pf::Button* FlatButton(pf::Component* parent, const std::string& label, Vec2 size) {
    pf::ui::ButtonLook flat;
    flat.face = Vec4(0.f, 0.f, 0.f, 0.25f);
    flat.edgeDepth = 0.f;
    flat.label = Look(56.f);
    return pf::ui::MakeButton(parent, label, size, flat);
}

pf::TweenHandle SpinForever(pf::Transform* t, float seconds) {
    if (!t) return {};
    // Restarts from zero before anything else, so the rotation is defined even when no tween
    // follows.
    t->SetLocalEuler(pf::Vec3(0.f));
    // The turn only shows: an unwatched headless run leaves it standing.
    if (pf::App::SkipsUnseenWork()) return {};
    // Each loop adds a further 360 degrees at constant speed, so there is no jump or slowing where
    // one turn meets the next. The tween has no end of its own; the returned handle is the
    // caller's means to stop it.
    return pf::Tween::LocalRotate(t, pf::Vec3(0.f, 0.f, 360.f), seconds, pf::RotateMode::Beyond360)
        .SetEase(pf::Ease::Linear)
        .SetLoops(-1, pf::LoopType::Incremental);
}

}  // namespace ScreenKit

namespace ScreenKit {

// Sits in the parent's top right corner with fixed measures. The panel, coin and text are returned
// so that a screen can update the amount or animate the parts.
MoneyCounter TopMoneyCounter(pf::Component* parent) {
    const Vec2 size(330.f, 100.f);
    MoneyCounter c;
    c.panel = pf::ui::MakePanel(parent, "Money", size, Vec4(0.f, 0.f, 0.f, 0.35f), size.y * 0.5f);
    c.panel->Rect()->Place(Vec2(1.f, 1.f), Vec2(-40.f, -70.f), size);
    c.panel->raycastTarget = false;
    c.coin = pf::ui::MakeImage(c.panel, "Coin", Vec2(84.f), pf::ui::kGold, pf::Shape2D::Circle);
    c.coin->Rect()->Place(Vec2(0.f, 0.5f), Vec2(50.f, 0.f), Vec2(84.f));
    c.coin->raycastTarget = false;
    pf::ui::MakeIcon(c.coin, "$", Vec2(52.f), Vec4(0.8f, 0.55f, 0.05f, 1.f));
    // Right-aligned, so the last digit keeps its place and longer amounts grow towards the coin.
    c.text = pf::ui::MakeText(c.panel, "0", Look(60.f, pf::ui::kWhite, pf::Align::MiddleRight), Vec2(220.f, 90.f));
    c.text->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-30.f, 0.f), Vec2(220.f, 90.f));
    return c;
}

}  // namespace ScreenKit
