#pragma once
// Pieces the Towerun screens share, in the game's layout at the 1080×1920 reference: round icon
// buttons, the level label top centre and the money counter top right.
#include "platform/render/Draw2D.h"

#include <functional>
#include <string>

namespace pf {
class Button;
class Component;
class Text;
}  // namespace pf
class MoneyUI;

namespace TowerunScreenParts {

pf::Button* RoundButton(pf::Component* parent, const std::string& glyph, pf::Vec2 anchor, pf::Vec2 position,
                        std::function<void()> onClick, pf::Vec4 face = pf::Vec4(0.25f, 0.6f, 0.98f, 1.f));
pf::Text* LevelLabel(pf::Component* parent);
MoneyUI* MoneyCounter(pf::Component* parent);

}  // namespace TowerunScreenParts
