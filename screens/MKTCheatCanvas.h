#pragma once
// A hidden panel for preparing recordings and tests: jump to a level, set money and upgrade
// levels, unlock every ball and character, reload the level, and switch rewarded ads to paying
// at once. It survives scene loads and is no screen of the screen manager. It is reached by a
// gesture: five quick taps in the top-right corner of the screen (within 2.5 s) toggle it.
// The number the handlers use is typed on the panel's own keypad.
#include "platform/ui/UiBehaviour.h"

#include <string>

namespace pf {
class Text;
}

class MKTCheatCanvas : public pf::Behaviour {
public:
    static constexpr int kGestureTaps = 5;
    static constexpr float kGestureSeconds = 2.5f;

    pf::GameObject* cheatPanel = nullptr;
    std::string inputField;          // the typed whole number
    pf::Text* inputText = nullptr;
    pf::Text* adsText = nullptr;
    float ts = 1.f;                  // the time scale while the panel is open

    void OnCLickToogle();
    void OnClickToogleUI();
    void OnClickJumpToLevel();
    void OnCLickAddMoney();
    void OnChangeInitScoreLevel();
    void OnChangeIncomeLevel();
    void OnClickChangeShieldLevel();
    void OnClickChangePowerLevel();
    void OnCLickReload();
    void OnCLickCheatBall();
    void OnCLickAds();

    // The input as a whole number; text that does not parse gives 0.
    int Number() const;
    static int ParseNumber(const std::string& text);
    // The level index a typed level number jumps to: n − 1, or 1 when that is negative.
    static int JumpIndex(int n);
    // A tap of the corner gesture at `time` (real seconds); true when it completes the gesture.
    bool GestureTap(float time);

    void Type(char c);  // a keypad key: a digit, '-' or 'C' (clear)

    // The panel on its own object that survives scene loads.
    static MKTCheatCanvas* Create();

private:
    void ClosePanel();  // as by the toggle, when it is open
    float taps_[kGestureTaps] = {};
    int tapCount_ = 0;
};

// The corner that counts the gesture's taps.
class MKTCheatCorner : public pf::UiBehaviour {
public:
    pf::Ref<MKTCheatCanvas> panel;
    bool TakesPress() const override { return true; }
    void OnPointerDown(const pf::PointerEvent& e) override;
};
