#pragma once
// One button of a shop grid: a ball (ball shop) or a character (character shop), with its
// background tile, icon, lock icon and name label, styled by the item's ownership state.
#include "base/Enums.h"
#include "platform/core/Component.h"

namespace pf {
class Image;
class RectTransform;
class Text;
}  // namespace pf

class ButtonData : public pf::Behaviour {
public:
    pf::GameObject* rootObject = nullptr;
    pf::RectTransform* rectTransform = nullptr;
    pf::GameObject* lockIcon = nullptr;
    pf::Image* background = nullptr;
    pf::Text* ballName = nullptr;
    ItemId itemId = ItemId::A;
    BallId ballId = BallId::DefaultBall;
    pf::Image* icon = nullptr;
    pf::RectTransform* iconRect = nullptr;
    pf::GameObject* notify = nullptr;  // the "new" dot (ball shop)
};
