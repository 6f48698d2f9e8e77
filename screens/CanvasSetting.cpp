/*
 * Runs the settings overlay: three on/off switches, a privacy entry and the way back to the game.
 * Opening it reads the live record and shows the matching button of each pair; a press goes
 * through Apply, which changes the value and saves, and the handler then flips the pair. Template
 * builds the widgets and stores their pointers in the screen, so it must have run before
 * OnOpenCanvas has anything to show. The banner is hidden on opening and brought back by
 * OnClickExitButton, which also lifts the pause, so the two methods belong together.
 */
#include "screens/CanvasSetting.h"

#include "data/GameData.h"
#include "monetization/AdCalls.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ScreenKit.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"

using namespace ScreenKit;
using pf::Vec2;
using pf::Vec4;

namespace {

// Keeps one button of the pair visible at a time, since Row puts both in the same place. With on =
// true the "open" button shows and "close" is hidden.
void SetPair(pf::Button* open, pf::Button* close, bool on) {
    Show(open, on);
    Show(close, !on);
}

// The audio service applies a switch and stores it in the record; without one (a scene with no
// sound) the record still takes it.
void Apply(bool on, void (AudioManager::*set)(bool), bool GameData::*flag) {
    // The member pointers let one body serve the three switches; set and flag must name the same
    // setting, or the two branches would change different things.
    if (AudioManager* audio = AudioManager::Ins()) (audio->*set)(on);
    else if (GameData* data = Record()) data->*flag = on;
    // Saving follows both branches, so the change is written whichever of them took it.
    SaveNow();
}

}  // namespace

void CanvasSetting::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    const GameData* data = Record();
    // Without a record each switch reads as on; this affects the picture alone, nothing is written
    // here.
    SetUpSoundButton(!data || data->isSoundOn);
    SetupMusicButton(!data || data->isMusicOn);
    SetupVibrateButton(!data || data->isVibrateOn);
    AdCalls::ShowMRECs();
    AdCalls::HideBanner();
    // Hides the whole privacy entry, not just the press, where no consent choice is required.
    Show(privacyObject, AdCalls::IsPrivacyOptionRequired());
    PopIn(panel);
}

void CanvasSetting::SetUpSoundButton(bool on) { SetPair(soundOpenButton, soundCloseButton, on); }
void CanvasSetting::SetupMusicButton(bool on) { SetPair(musicOpenButton, musicCloseButton, on); }
void CanvasSetting::SetupVibrateButton(bool on) { SetPair(vibrateOpenButton, vibrateCloseButton, on); }

void CanvasSetting::OnClickSoundOpenButton() {
    // The click comes before the switch goes off, so it is played while sound is still enabled.
    Sound(SoundType::StoreClick);
    Apply(false, &AudioManager::SetSoundState, &GameData::isSoundOn);
    SetUpSoundButton(false);
}

void CanvasSetting::OnClickSoundCloseButton() {
    // Here the order is the reverse of the other handlers: sound is switched on first, so that the
    // click after it is played with sound enabled.
    Apply(true, &AudioManager::SetSoundState, &GameData::isSoundOn);
    Sound(SoundType::StoreClick);
    SetUpSoundButton(true);
}

void CanvasSetting::OnClickMusicOpenButton() {
    Sound(SoundType::StoreClick);
    Apply(false, &AudioManager::SetMusicState, &GameData::isMusicOn);
    SetupMusicButton(false);
}

void CanvasSetting::OnClickMusicCloseButton() {
    Sound(SoundType::StoreClick);
    Apply(true, &AudioManager::SetMusicState, &GameData::isMusicOn);
    SetupMusicButton(true);
}

void CanvasSetting::OnClickVibrateOpenButton() {
    Sound(SoundType::StoreClick);
    Apply(false, &AudioManager::SetVibrateState, &GameData::isVibrateOn);
    SetupVibrateButton(false);
}

void CanvasSetting::OnClickVibrateCloseButton() {
    Sound(SoundType::StoreClick);
    Apply(true, &AudioManager::SetVibrateState, &GameData::isVibrateOn);
    SetupVibrateButton(true);
}

// The entry's object is handed over with the call, the same one OnOpenCanvas shows or hides.
void CanvasSetting::OnClickPrivacyButton() { AdCalls::ShowPrivacyOptionsForm(privacyObject); }

void CanvasSetting::OnClickExitButton() {
    Sound(SoundType::StoreClick);
    // Both the OK button and the corner cross are bound here, so the pause ends and the banner
    // returns whichever one is pressed.
    if (GameManager* game = GameManager::Ins()) game->UnpauseGame();
    AdCalls::ReShowBanner();
    Close();
}

namespace {

// One row: the label, and the on/off pair in the same place.
void Row(pf::Component* panel, CanvasSetting* screen, const char* label, const char* glyph, float y, pf::Button*& open,
         pf::Button*& close, void (CanvasSetting::*onOpen)(), void (CanvasSetting::*onClose)()) {
    // The parts of a row hang from the panel's top centre and share y; their x values are -280 for
    // the icon, -60 for the label and 230 for the buttons.
    pf::Image* icon = pf::ui::MakeIcon(panel, glyph, Vec2(90.f), Vec4(0.85f, 0.9f, 1.f, 1.f));
    icon->Rect()->Place(Vec2(0.5f, 1.f), Vec2(-280.f, y), Vec2(90.f));
    pf::Text* text = pf::ui::MakeText(panel, label, Look(60.f, pf::ui::kWhite, pf::Align::MiddleLeft), Vec2(300.f, 90.f));
    text->Rect()->Place(Vec2(0.5f, 1.f), Vec2(-60.f, y), Vec2(300.f, 90.f));
    // open and close are references to the screen's own fields, so assigning them here is what
    // lets SetPair find the buttons later. The press handler is left empty because Bind attaches
    // it below.
    open = ScreenKit::Button(panel, "ON", Vec2(200.f, 110.f), pf::ui::kGreen, {});
    open->Rect()->Place(Vec2(0.5f, 1.f), Vec2(230.f, y), Vec2(200.f, 110.f));
    Bind(open, screen, onOpen);
    close = ScreenKit::Button(panel, "OFF", Vec2(200.f, 110.f), kGrey, {});
    // Same place and size as the ON button; until OnOpenCanvas runs SetPair, both are present on
    // top of each other.
    close->Rect()->Place(Vec2(0.5f, 1.f), Vec2(230.f, y), Vec2(200.f, 110.f));
    Bind(close, screen, onClose);
}

}  // namespace

UICanvas* CanvasSetting::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasSetting", kSettingOrder);
    auto* screen = canvas->Owner()->AddComponent<CanvasSetting>();
    const Popup popup = MakePopup(canvas, Vec2(860.f, 1000.f), Vec2(0.f, 120.f));
    popup.panel->color = kPopupPanel;
    screen->panel = popup.panel->GetTransform();
    Title(popup.panel, "SETTINGS", -90.f);
    // Rows step down by 140 units (-230, -370, -510), which leaves 30 between buttons 110 high.
    Row(popup.panel, screen, "Sound", "\xE2\x99\xAA", -230.f, screen->soundOpenButton, screen->soundCloseButton,  // ♪
        &CanvasSetting::OnClickSoundOpenButton, &CanvasSetting::OnClickSoundCloseButton);
    Row(popup.panel, screen, "Music", "\xE2\x99\xAB", -370.f, screen->musicOpenButton, screen->musicCloseButton,  // ♫
        &CanvasSetting::OnClickMusicOpenButton, &CanvasSetting::OnClickMusicCloseButton);
    Row(popup.panel, screen, "Vibrate", "\xE2\x89\x8B", -510.f, screen->vibrateOpenButton, screen->vibrateCloseButton,  // ≋
        &CanvasSetting::OnClickVibrateOpenButton, &CanvasSetting::OnClickVibrateCloseButton);

    // The button sits inside an object of its own, and privacyObject points to that object, so
    // showing or hiding it takes the button along.
    pf::GameObject* privacy = pf::ui::MakeObject("Privacy", popup.panel);
    privacy->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 230.f), Vec2(600.f, 110.f));
    screen->privacyButton = ScreenKit::Button(privacy->GetComponent<pf::RectTransform>(), "Privacy options",
                                              Vec2(600.f, 110.f), pf::ui::kBlue, {}, 50.f);
    Bind(screen->privacyButton, screen, &CanvasSetting::OnClickPrivacyButton);
    screen->privacyObject = privacy;

    pf::Button* exit = ScreenKit::Button(popup.panel, "OK", Vec2(360.f, 130.f), pf::ui::kGreen, {}, 64.f);
    exit->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 70.f), Vec2(360.f, 130.f));
    Bind(exit, screen, &CanvasSetting::OnClickExitButton);
    screen->exitButton = exit->Owner();
    pf::Button* cross = RoundButton(popup.panel, "\xE2\x9C\x95", 100.f, kRed, {});  // ✕
    cross->Rect()->Place(Vec2(1.f, 1.f), Vec2(-20.f, -20.f), Vec2(100.f));
    Bind(cross, screen, &CanvasSetting::OnClickExitButton);
    return screen;
}
