#pragma once
// What the main-mode screens share: the saved record and the scene services they call, and the
// builders of their common furniture (pop-up frames, price and ad badges, icon tiles, toggles) in
// the game's look at the 1080×1920 reference.
#include "base/Enums.h"
#include "data/Looks.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/tween/TweenHandle.h"

#include <functional>
#include <string>

namespace pf {
class Canvas;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace pf
class GameConfigSO;
class UICanvas;
struct GameData;

namespace ScreenKit {

// Sort orders: the HUD lies under the home screen, which lies under the pop-ups.
inline constexpr int kScreenOrder = 20;
inline constexpr int kPopupOrder = 40;
inline constexpr int kSettingOrder = 60;
inline constexpr int kCheatOrder = 900;  // under the flash screen only

inline constexpr pf::Vec4 kRed{0.93f, 0.33f, 0.38f, 1.f};
inline constexpr pf::Vec4 kPurple{0.58f, 0.4f, 0.95f, 1.f};
inline constexpr pf::Vec4 kGrey{0.6f, 0.64f, 0.7f, 1.f};
inline constexpr pf::Vec4 kBackdrop{0.2f, 0.55f, 0.85f, 1.f};  // full-screen screens

// The live record (null without a data manager in the scene).
GameData* Record();
// Writes the record to the store now: a purchase or an ad reward must survive a kill right after.
void SaveNow();
void Sound(SoundType type);
void Vibrate(pf::HapticKind kind);
void Show(pf::GameObject* go, bool shown);
void Show(pf::Component* part, bool shown);
bool Shown(const pf::Component* part);
// The content record of the scene (null when the scene has none).
const GameConfigSO* Config();
pf::Canvas* CanvasOf(const UICanvas* screen);

pf::ui::TextLook Look(float size, pf::Vec4 color = pf::ui::kWhite, pf::Align align = pf::Align::MiddleCenter);
// A raised button with a label; `size` in reference units.
pf::Button* Button(pf::Component* parent, const std::string& label, pf::Vec2 size, pf::Vec4 face,
                   std::function<void()> onClick, float labelSize = 60.f);
// A round icon button (settings cog, exit cross, help).
pf::Button* RoundButton(pf::Component* parent, const std::string& glyph, float diameter, pf::Vec4 face,
                        std::function<void()> onClick);

// A price with a coin: the badge object and its text.
struct Badge {
    pf::GameObject* object = nullptr;
    pf::Text* text = nullptr;
    pf::Image* icon = nullptr;  // the ad badge's play disc
};
Badge PriceBadge(pf::Component* parent, pf::Vec2 size);
// The rewarded-ad badge: a small play icon with an optional label.
Badge AdBadge(pf::Component* parent, pf::Vec2 size, const std::string& label = "");
// A button that pays with money or, short of it, with an ad: the ad badge `offer` on it, and the
// rewarded-ad helper that greys the button out while the badge shows and no video is ready.
void WatchAdBadge(pf::Button* button, const Badge& offer);
// Shows or hides such a button's ad badge; its helper looks for a video only while it shows.
void ShowAdBadge(pf::GameObject* offer, bool shown);

// A tile drawn from an IconLook: the background tile and the glyph over it.
struct IconView {
    pf::Image* tile = nullptr;
    pf::Image* glyph = nullptr;
    void Apply(const IconLook& look) const;
};
IconView Icon(pf::Component* parent, const std::string& name, pf::Vec2 size);

// A pop-up: the dimmer over the game (black at 60 %) and a rounded panel in the middle, which
// scales in with a slight overshoot whenever PopIn runs.
struct Popup {
    pf::Image* dim = nullptr;
    pf::Image* panel = nullptr;
};
Popup MakePopup(pf::Canvas* canvas, pf::Vec2 panelSize, pf::Vec2 centre = pf::Vec2(0.f));
// Scales `t` from 0.6 to 1 with an overshoot, in real time (pop-ups open over a paused game).
void PopIn(pf::Transform* t);

// A title text across the top of a panel.
pf::Text* Title(pf::Component* parent, const std::string& text, float y, float size = 90.f);

// Binds a button to a handler of a screen through a weak handle: a click after the screen was
// destroyed does nothing.
template <class T>
void Bind(pf::Button* button, T* screen, void (T::*handler)()) {
    const pf::Ref<T> self(screen);
    button->onClick.AddListener([self, handler] {
        if (T* s = self.Get()) (s->*handler)();
    });
}

// A tween of a rect's anchored x or y (the screens' slide-ins and the hand sway).
pf::TweenHandle TweenAnchorX(pf::RectTransform* rect, float to, float seconds);
pf::TweenHandle TweenAnchorY(pf::RectTransform* rect, float to, float seconds);
void SetAnchorX(pf::RectTransform* rect, float x);
void SetAnchorY(pf::RectTransform* rect, float y);

}  // namespace ScreenKit

namespace pf {
class Animator;
}
namespace ScreenKit {
// A button's animator: "Idle", and a short bounce on `trigger` ("click") or a wiggle ("jiggle"),
// back to "Idle" when it ends. Runs in real time.
pf::Animator* AddPressAnim(pf::GameObject* button, const char* trigger, bool wiggle = false);
}  // namespace ScreenKit

namespace ScreenKit {
// Leaving a finished level: the flash screen covers the view, the next home screen fades it out,
// and the game manager saves and reloads the scene 0.15 s later.
inline constexpr float kReloadDelay = 0.15f;
void ChangeToHome();
}  // namespace ScreenKit

namespace ScreenKit {
// The model camera over a screen's canvas (shop previews, offers), and its release; both count,
// so every Assign needs one Release.
void AssignModelCamera(pf::Canvas* canvas);
void ReleaseModelCamera();
// After a new-ball or character offer closed: the end screen of the current scene goes on.
void ClearEndScreenPopup();
// `id` leaves the list of balls marked new (every entry of it).
void ForgetNewBall(GameData& data, BallId id);
void MarkNewBall(GameData& data, BallId id);
}  // namespace ScreenKit

namespace ScreenKit {
// Puts a rect's centre at `centre` from the anchor point `anchor` of its parent.
void PlaceCentre(pf::RectTransform* rect, pf::Vec2 anchor, pf::Vec2 centre, pf::Vec2 size);
// A padlock drawn from shapes (a ring for the shackle over a rounded body).
pf::GameObject* LockIcon(pf::Component* parent, float size, pf::Vec4 color);
// Rays of light behind a prize, turning: a soft disc and eight long thin beams.
pf::Transform* LightRays(pf::Component* parent, float size, pf::Vec4 color);
}  // namespace ScreenKit

namespace ScreenKit {
inline constexpr pf::Vec4 kPopupPanel{0.22f, 0.3f, 0.5f, 1.f};
// A button that plays a rewarded ad: a play disc at its left and the label at its right. It is
// greyed out, its disc turning, while no video is ready.
pf::Button* AdButton(pf::Component* parent, const std::string& label, pf::Vec2 size, pf::Vec4 face = pf::ui::kGreen,
                     float labelSize = 72.f);
// The quiet "No thanks": a flat, darkened button without an edge.
pf::Button* FlatButton(pf::Component* parent, const std::string& label, pf::Vec2 size);
// Turns a transform's z through 360° every `seconds`, for ever (the lights behind prizes).
pf::TweenHandle SpinForever(pf::Transform* t, float seconds);
}  // namespace ScreenKit

namespace ScreenKit {
// The top bar at the reference, the same on the home screen and the HUD so that nothing moves
// when the run starts: settings top left, the level top centre, money in the top right corner.
// The middle of the top stays free for the far end of the road (the chest, the checkpoint row).
inline constexpr float kTopSettingsSize = 130.f;
inline constexpr pf::Vec2 kTopSettingsAt{40.f, -55.f};  // its top-left corner, from the screen's
inline constexpr pf::Vec2 kTopLevelSize{600.f, 120.f};
inline constexpr pf::Vec2 kTopLevelAt{0.f, -60.f};      // its top edge's middle, from the screen's
inline constexpr float kTopLevelTextSize = 80.f;
// The money counter: a dark pill in the top right corner, the coin at its left, the figure at its right.
struct MoneyCounter {
    pf::Image* panel = nullptr;
    pf::Image* coin = nullptr;
    pf::Text* text = nullptr;
};
MoneyCounter TopMoneyCounter(pf::Component* parent);
}  // namespace ScreenKit
