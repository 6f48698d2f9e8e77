/*
 * Keeps the in-level display in step with the game: callers pass figures in, and the code turns
 * them into text, fill, colour and short tweens. Creation installs static hooks through which the
 * runner, the shell and the level manager reach whichever screen they hold, with a cast guarding
 * against other types. Opening refreshes the saved figures and resets the power bar; afterwards
 * one of the three DisableOn… methods picks which top-bar parts show. Each tween has its own
 * handle, so a new pulse, fill or pull ends the previous one first. Template() builds the objects
 * and fills in the pointers that the other methods test before use.
 */
#include "screens/CanvasGameplay.h"

#include "data/DataManager.h"
#include "endings/FlyRewardSpawner.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "runner/LevelManager.h"
#include "runner/RunnerLinks.h"
#include "screens/ScreenKit.h"
#include "shell/AudioManager.h"
#include "shell/GameHooks.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include <string>

namespace {

using pf::Vec2;
using pf::Vec4;

constexpr int kSortOrder = 10;  // under the home screen and the pop-ups

void SetShown(pf::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Gives null for a null screen or one of another type, so a hook called with the wrong screen does
// nothing.
CanvasGameplay* AsGameplay(UICanvas* screen) { return dynamic_cast<CanvasGameplay*>(screen); }

}  // namespace

// Runs again for every HUD created. That is harmless, as each run stores the same captureless
// handlers.
void CanvasGameplay::OnCreate() {
    UICanvas::OnCreate();
    InstallHooks();
}

// The handlers capture nothing and get their screen as an argument, so they stay valid after a HUD
// is destroyed and need no removal.
void CanvasGameplay::InstallHooks() {
    GameHooks::disableGameplayOnHome = [](UICanvas* screen) {
        if (CanvasGameplay* hud = AsGameplay(screen)) hud->DisableOnHome();
    };
    RunnerLinks::disableOnRunning = [](UICanvas* screen) {
        if (CanvasGameplay* hud = AsGameplay(screen)) hud->DisableOnRunning();
    };
    RunnerLinks::updatePowerValueNoSmooth = [](UICanvas* screen, float fill) {
        if (CanvasGameplay* hud = AsGameplay(screen)) hud->UpdatePowerValueNoSmooth(fill);
    };
    LevelManager::updateFakeMoneyText = [](UICanvas* screen, int amount) {
        if (CanvasGameplay* hud = AsGameplay(screen)) hud->UpdateFakeMoneyText(amount);
    };
}

// Starts and ends at 0 with its peak of 1 at 35% of the time. The end value must stay 0, or the
// coin would not return to its own size after a pulse.
pf::AnimationCurve CanvasGameplay::DefaultPulseCurve() {
    return pf::AnimationCurve({{0.f, 0.f, 0.f, 4.f}, {0.35f, 1.f, 0.f, 0.f}, {1.f, 0.f, -1.5f, 0.f}});
}

// Yellow at 0, orange at 0.6 and red at 1, opaque throughout. SetPowerColor samples it with the
// fill fraction.
pf::Gradient CanvasGameplay::DefaultPowerColors() {
    return pf::Gradient({{pf::Vec3(1.f, 0.85f, 0.2f), 0.f}, {pf::Vec3(1.f, 0.5f, 0.1f), 0.6f}, {pf::Vec3(1.f, 0.15f, 0.1f), 1.f}},
                        {{1.f, 0.f}});
}

// Shows the settings button and the level again, because an earlier layout may have hidden them. A
// caller that wants another layout must therefore ask for it after opening, as the home screen
// does with DisableOnHome().
void CanvasGameplay::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    UpdateMoneyText();
    UpdateLevelText();
    SetShown(settingButtonObj, true);
    SetShown(levelTextObj, true);
    Setup();
}

void CanvasGameplay::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    // Completed rather than killed: the pulse curve ends at 0, so the coin is back at its own size
    // when the screen opens again.
    curZoomTween.Complete();
}

void CanvasGameplay::OnClickSettingButton() {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(SoundType::StoreClick);
    GameManager* game = GameManager::Ins();
    if (game) game->PauseGame();
    // The settings screen holds the only way back out of the pause: without it, stay in play.
    UIManager* ui = UIManager::Ins();
    if (!(ui && ui->OpenUI(UICanvasID::Setting)) && game) game->UnpauseGame();
}

void CanvasGameplay::UpdateMoneyText() {
    const GameData* data = DataManager::LiveRecord();
    if (moneyText) moneyText->SetText(std::to_string(data ? data->money : 0));
}

void CanvasGameplay::UpdateLevelText() {
    const GameData* data = DataManager::LiveRecord();
    if (LevelText) LevelText->SetText("等级." + std::to_string((data ? data->level : 0) + 1));
}

void CanvasGameplay::UpdateFakeMoneyText(int amount) {
    const GameData* data = DataManager::LiveRecord();
    // Added in 64 bits, so a saved sum near the int limit plus the earnings does not overflow.
    if (moneyText) moneyText->SetText(std::to_string(std::int64_t(data ? data->money : 0) + amount));
    BounceMoneyIcon();
}

void CanvasGameplay::BounceMoneyIcon() {
    // Must come before the scale is read. With a pulse stopped halfway at scale 1.3, the next one
    // would take 1.3 as its base, peak at 2.08 and leave the coin enlarged.
    curZoomTween.Complete();
    if (!moneyIcon) return;
    const float from = moneyIcon->LocalScale().x;
    // The curve reaches 1 at 35% of 0.4 s, so a coin of scale 1 peaks at 1.6 after 0.14 s and is
    // back at 1 when the tween ends.
    curZoomTween = pf::Tween::Scale(moneyIcon, from * kPulseScale, kPulseSeconds).SetEase(animCurve);
}

// The home screen draws its own settings button, level and money, so the HUD hides its copies
// beneath it.
void CanvasGameplay::DisableOnHome() {
    SetShown(settingButtonObj, false);
    SetShown(levelTextObj, false);
    SetShown(moneyObject, false);
}

void CanvasGameplay::DisableOnRunning() {
    SetShown(settingButtonObj, true);
    SetShown(levelTextObj, true);
    SetShown(moneyObject, false);
}

// The one layout of the three that shows the money counter, which is also where the flying coins
// land.
void CanvasGameplay::DisableOnBonusState() {
    SetShown(settingButtonObj, false);
    SetShown(levelTextObj, false);
    SetShown(moneyObject, true);
}

// The bar and the flame beside it take the same colour, sampled at `at` between 0 and 1.
void CanvasGameplay::SetPowerColor(float at) {
    const Vec4 c = powerBarColor.Evaluate(at);
    if (powerBarImage) powerBarImage->color = c;
    if (fireImage) fireImage->color = c;
}

void CanvasGameplay::Setup() {
    SetPowerColor(0.f);
    if (powerBarImage) powerBarImage->fillAmount = 0.f;
    if (powerBarRect) powerBarRect->SetAnchoredPosition(Vec2(kPowerBarRestX, 0.f));
}

void CanvasGameplay::UpdatePowerValueNoSmooth(float fraction) {
    if (powerBarImage) powerBarImage->fillAmount = fraction;
    // The colour changes only when the bar is practically empty. While it drains from full it
    // keeps the colour it had, and then returns to the yellow end of the gradient.
    if (fraction < 0.001f) SetPowerColor(0.01f);
}

void CanvasGameplay::UpdatePowerValue(float fraction) {
    // Killed, not completed, so the next tween starts from the fill now on screen and the bar does
    // not jump.
    curUpdatePowerTween.Kill();
    if (!powerBarImage) return;
    // A fraction of 0.995, for example, gives a full red bar at once instead of a 0.32 s climb.
    if (fraction > kPowerSnap) {
        powerBarImage->fillAmount = 1.f;
        SetPowerColor(1.f);
        return;
    }
    const pf::Ref<CanvasGameplay> self(this);
    // Colour follows the moving fill, not the target: going from 0.4 to 0.8, the bar passes
    // through the colour for 0.6 on its way. The handler looks the HUD up through the reference on
    // each step, as the screen may go before the tween ends.
    curUpdatePowerTween = pf::Tween::Float(powerBarImage->fillAmount, fraction, kPowerSeconds, [self](float fill) {
                              CanvasGameplay* hud = self.Get();
                              if (!hud || !hud->powerBarImage) return;
                              hud->powerBarImage->fillAmount = fill;
                              hud->SetPowerColor(fill);
                          }).SetTarget(Owner());
}

void CanvasGameplay::PullPowerBar() {
    if (!powerBarRect) return;
    curPullTween.Kill();
    // The bar is anchored to the right screen edge, so a positive x lies beyond the edge and a
    // negative one inside it. Each pull starts at 142 wherever the bar was, and keeps its y.
    powerBarRect->SetAnchoredPosition(Vec2(kPullFromX, powerBarRect->AnchoredPosition().y));
    pf::RectTransform* bar = powerBarRect;
    curPullTween = pf::Tween::To([bar] { return bar->AnchoredPosition().x; },
                                 [bar](float x) { bar->SetAnchoredPosition(Vec2(x, bar->AnchoredPosition().y)); }, kPullToX,
                                 kPullSeconds)
                       .SetEase(pf::Ease::OutSine)
                       .SetTarget(powerBarRect);
}

void CanvasGameplay::FlyReward(const pf::Vec3& worldPosition, std::function<void()> onArrive) {
    // If a part or the main camera is missing, no coin flies and `onArrive` is not called.
    if (!rewardSpawner || !tempRectTransform || !moneyRectTransform) return;
    const pf::Camera* camera = pf::Camera::Main();
    if (!camera) return;
    const pf::Vec3 screen = camera->WorldToScreenPoint(worldPosition);
    // Pixels become a fraction of the screen: x 270 on a 1080 wide screen gives 0.25. Used as both
    // anchors, the fraction puts the helper at that point whatever the canvas scale.
    const Vec2 viewport(screen.x / float(pf::App::ScreenWidth()), screen.y / float(pf::App::ScreenHeight()));
    tempRectTransform->SetAnchors(viewport, viewport);
    // The new anchors must be laid out before Position() is read below, or the coin would start
    // from the helper's previous place.
    if (pf::UiSystem* ui = pf::UiSystem::CurrentOrNull()) ui->Refresh();
    rewardSpawner->FlyRewardSingle(FlyRewardType::Money, tempRectTransform->GetTransform()->Position(),
                                   moneyRectTransform->GetTransform()->Position(), kCoinSpawnSeconds, kCoinFlySeconds,
                                   std::move(onArrive));
}

// Builds the whole object tree in code and stores in the component each pointer its methods use.
// The component sits on the canvas object itself.
UICanvas* CanvasGameplay::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasGameplay", kSortOrder);
    auto* hud = canvas->Owner()->AddComponent<CanvasGameplay>();

    // The top bar, where the home screen has its own: settings, level, money.
    pf::Button* settings = ScreenKit::RoundButton(canvas, "\xE2\x9A\x99", ScreenKit::kTopSettingsSize, pf::ui::kBlue, {});  // ⚙
    settings->Rect()->Place(Vec2(0.f, 1.f), ScreenKit::kTopSettingsAt, Vec2(ScreenKit::kTopSettingsSize));
    ScreenKit::Bind(settings, hud, &CanvasGameplay::OnClickSettingButton);
    hud->settingButtonObj = settings->Owner();

    hud->LevelText = pf::ui::MakeText(canvas, "等级.1", ScreenKit::Look(ScreenKit::kTopLevelTextSize), ScreenKit::kTopLevelSize);
    hud->LevelText->Rect()->Place(Vec2(0.5f, 1.f), ScreenKit::kTopLevelAt, ScreenKit::kTopLevelSize);
    hud->levelTextObj = hud->LevelText->Owner();

    const ScreenKit::MoneyCounter counter = ScreenKit::TopMoneyCounter(canvas);
    hud->moneyText = counter.text;
    hud->moneyObject = counter.panel->Owner();
    // The coin picture has two uses: its transform is pulsed, and its rectangle is the target of
    // flying coins.
    hud->moneyIcon = counter.coin->GetTransform();
    hud->moneyRectTransform = counter.coin->Rect();

    // The power bar slides in from the right edge when the power reveal pulls it.
    pf::GameObject* bar = pf::ui::MakeObject("PowerBar", canvas);
    hud->powerBarRect = bar->GetComponent<pf::RectTransform>();
    // Both anchors are the same point, on the right edge at 70% of the height, so the bar keeps
    // its fixed size on any screen.
    hud->powerBarRect->SetAnchors(Vec2(1.f, 0.7f), Vec2(1.f, 0.7f));
    hud->powerBarRect->SetSizeDelta(Vec2(300.f, 60.f));
    hud->powerBarRect->SetAnchoredPosition(Vec2(kPowerBarRestX, 0.f));
    const pf::ui::Bar powerBar = pf::ui::MakeBar(hud->powerBarRect, "Track", Vec2(260.f, 40.f), Vec4(0.f, 0.f, 0.f, 0.4f),
                                                 Vec4(1.f, 0.85f, 0.2f, 1.f));
    hud->powerBarImage = powerBar.fill;
    hud->fireImage = pf::ui::MakeImage(hud->powerBarRect, "Fire", Vec2(64.f), Vec4(1.f), pf::Shape2D::Circle);
    hud->fireImage->Rect()->Place(Vec2(0.f, 0.5f), Vec2(0.f, 0.f), Vec2(64.f));
    // Decoration only: presses go through it to whatever lies beneath.
    hud->fireImage->raycastTarget = false;

    // Helpers: the point a coin starts from, and the coins' own layer.
    pf::GameObject* temp = pf::ui::MakeObject("TempRect", canvas);
    hud->tempRectTransform = temp->GetComponent<pf::RectTransform>();
    hud->tempRectTransform->SetSizeDelta(Vec2(10.f));
    pf::GameObject* rewards = pf::ui::MakeObject("Rewards", canvas);
    // Covers the whole canvas, so coins can fly between any two points of the screen.
    rewards->GetComponent<pf::RectTransform>()->Stretch();
    hud->rewardSpawner = rewards->AddComponent<FlyRewardSpawner>();
    return hud;
}
