#pragma once
// The pause overlay (UICanvasID Setting), opened from the home screen and the HUD, both of which
// pause the game first: sound, music and vibration switches (stored in the saved record) and the
// consent service's privacy options where the region needs them. Leaving resumes the game.
#include "shell/UICanvas.h"

namespace pf {
class Button;
}

class CanvasSetting : public UICanvas {
public:
    // Each setting has two buttons: "open" shows while it is on, "close" while it is off.
    pf::Button* soundOpenButton = nullptr;
    pf::Button* soundCloseButton = nullptr;
    pf::Button* musicOpenButton = nullptr;
    pf::Button* musicCloseButton = nullptr;
    pf::Button* vibrateOpenButton = nullptr;
    pf::Button* vibrateCloseButton = nullptr;
    pf::Button* privacyButton = nullptr;
    pf::GameObject* privacyObject = nullptr;
    pf::GameObject* exitButton = nullptr;
    pf::Transform* panel = nullptr;

    void OnOpenCanvas() override;

    void OnClickSoundOpenButton();
    void OnClickSoundCloseButton();
    void OnClickMusicOpenButton();
    void OnClickMusicCloseButton();
    void OnClickVibrateOpenButton();
    void OnClickVibrateCloseButton();
    void OnClickPrivacyButton();
    void OnClickExitButton();

    void SetUpSoundButton(bool on);
    void SetupMusicButton(bool on);
    void SetupVibrateButton(bool on);

    static UICanvas* Template();
};
