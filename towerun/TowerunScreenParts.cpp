/*
 * Builds three pieces of the Towerun screens under whatever parent component a screen passes in.
 * Each function makes its elements with the shared UI builders, places them against an anchor and
 * returns a pointer through which the screen updates or wires up the piece. Nothing is kept here
 * between calls, so a second call makes a second piece.
 */
#include "towerun/TowerunScreenParts.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "towerun/MoneyUI.h"

namespace TowerunScreenParts {

using pf::Vec2;
using pf::Vec4;

pf::Button* RoundButton(pf::Component* parent, const std::string& glyph, Vec2 anchor, Vec2 position,
                        std::function<void()> onClick, Vec4 face) {
    pf::ui::ButtonLook round;
    round.face = face;
    // Half of the 130 side, which rounds the square into a circle; change the two together.
    round.radius = 65.f;
    pf::Button* button = pf::ui::MakeButton(parent, "", Vec2(130.f), round);
    button->Rect()->Place(anchor, position, Vec2(130.f));
    pf::ui::MakeIcon(button, glyph, Vec2(80.f));
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

pf::Text* LevelLabel(pf::Component* parent) {
    pf::ui::TextLook look;
    look.size = 72.f;
    pf::Text* text = pf::ui::MakeText(parent, "等级.1", look, Vec2(360.f, 110.f));
    text->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -130.f), Vec2(360.f, 110.f));
    return text;
}

MoneyUI* MoneyCounter(pf::Component* parent) {
    pf::Image* counter = pf::ui::MakePanel(parent, "Money", Vec2(330.f, 100.f), Vec4(0.f, 0.f, 0.f, 0.35f), 50.f);
    counter->Rect()->Place(Vec2(1.f, 1.f), Vec2(-40.f, -135.f), Vec2(330.f, 100.f));
    // The panel and the coin are display only, so neither takes taps.
    counter->raycastTarget = false;
    pf::Image* coin = pf::ui::MakeImage(counter, "Coin", Vec2(84.f), pf::ui::kGold, pf::Shape2D::Circle);
    coin->Rect()->Place(Vec2(0.f, 0.5f), Vec2(14.f, 0.f), Vec2(84.f));
    coin->raycastTarget = false;
    pf::ui::MakeIcon(coin, "$", Vec2(52.f), Vec4(0.8f, 0.55f, 0.05f, 1.f));
    pf::ui::TextLook look;
    look.size = 60.f;
    look.align = pf::Align::MiddleRight;
    pf::Text* text = pf::ui::MakeText(counter, "0", look, Vec2(210.f, 90.f));
    text->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-28.f, 0.f), Vec2(210.f, 90.f));
    // Sits on the panel's own object and holds plain pointers to the text and rect made above, so
    // it must not outlive them.
    auto* money = counter->Owner()->AddComponent<MoneyUI>();
    money->moneyTMP = text;
    money->moneyTransform = counter->Rect();
    return money;
}

}  // namespace TowerunScreenParts
