#pragma once
// Quick builders for screens made in code: each makes an object (with its RectTransform) under
// `parent` — any component of the parent object, e.g. a Canvas, an Image or a RectTransform —
// and returns its main component. Sizes are reference units; new rects sit centred in their
// parent (place them with Rect()->Place(...) or the anchor setters).
// The default looks follow the game's style: rounded buttons with a darker bottom edge, heavy
// white text with a dark outline.
#include "platform/render/Draw2D.h"
#include "platform/ui/Align.h"

#include <functional>
#include <string>

namespace pf {

class Button;
class Canvas;
class Component;
class GameObject;
class Image;
class ScrollView;
class Slider;
class Text;

namespace ui {

inline constexpr Vec4 kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr Vec4 kOutline{0.13f, 0.1f, 0.2f, 1.f};     // dark outline of heavy text
inline constexpr Vec4 kGold{1.f, 0.8f, 0.16f, 1.f};          // money
inline constexpr Vec4 kGreen{0.3f, 0.8f, 0.35f, 1.f};        // go / buy
inline constexpr Vec4 kBlue{0.25f, 0.6f, 0.98f, 1.f};
inline constexpr Vec4 kPanel{0.16f, 0.2f, 0.33f, 0.92f};

struct TextLook {
    float size = 56.f;
    Vec4 color = kWhite;
    float outline = 4.f;
    Vec4 outlineColor = kOutline;
    bool bold = true;
    Align align = Align::MiddleCenter;
};

struct ButtonLook {
    Vec4 face = kGreen;
    Vec4 edge{0.f};          // alpha 0: the face colour, darkened
    float radius = 40.f;
    float edgeDepth = 12.f;  // the darker bottom edge
    TextLook label;
};

// An object with a RectTransform (parent null: a root).
GameObject* MakeObject(const std::string& name, Component* parent);
// A screen root: Canvas at the 1080×1920 reference.
Canvas* MakeCanvas(const std::string& name, int sortOrder = 0);
Image* MakeImage(Component* parent, const std::string& name, Vec2 size, Vec4 color,
                 Shape2D shape = Shape2D::Rect, float radius = 0.f);
// A rounded panel.
Image* MakePanel(Component* parent, const std::string& name, Vec2 size, Vec4 color = kPanel, float radius = 48.f);
// An icon drawn from a glyph ("★", "▶", "⚙"...), tinted.
Image* MakeIcon(Component* parent, const std::string& glyph, Vec2 size, Vec4 color = kWhite);
// A text; size (0, 0) stretches it over the parent.
Text* MakeText(Component* parent, const std::string& text, const TextLook& look = {}, Vec2 size = Vec2(0.f));
// A raised rounded button with a centred label; `onClick` is optional.
Button* MakeButton(Component* parent, const std::string& label, Vec2 size, const ButtonLook& look = {},
                   std::function<void()> onClick = {});
// A clipped scrolled area; its content (ScrollView::content) starts at the top-left with the
// viewport's size. Put a layout with fitWidth/fitHeight on the content to size it to its items.
ScrollView* MakeScrollView(Component* parent, const std::string& name, Vec2 size, bool horizontal, bool vertical);
// A horizontal slider: rounded track, fill and round handle.
Slider* MakeSlider(Component* parent, const std::string& name, Vec2 size, float min, float max, float value,
                   Vec4 fill = kGreen);
// A progress bar: a rounded track and its fill (set fill->fillAmount).
struct Bar {
    Image* track;
    Image* fill;
};
Bar MakeBar(Component* parent, const std::string& name, Vec2 size, Vec4 back, Vec4 fill);
// The dimmer behind a pop-up: black at `alpha`, over the whole parent, catching the pointer.
Image* MakeDim(Component* parent, float alpha = 0.6f);

}  // namespace ui
}  // namespace pf
