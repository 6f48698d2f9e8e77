/*
 * Builds the default coin from nested UI images and makes each icon use its own transform unless
 * another was assigned.
 */
#include "endings/FlyReward.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Image.h"

void FlyReward::OnCreate() {
    if (!cachedTransform) cachedTransform = GetTransform();
}

FlyReward* FlyReward::MoneyTemplate() {
    pf::GameObject* go = pf::ui::MakeObject("Coin", nullptr);
    pf::Image* rim = go->AddComponent<pf::Image>();
    rim->shape = pf::Shape2D::Circle;
    rim->color = pf::Vec4(0.85f, 0.6f, 0.08f, 1.f);
    // None of the three images is a raycast target, so a coin passing over a button does not take
    // its taps.
    rim->raycastTarget = false;
    go->GetComponent<pf::RectTransform>()->SetSizeDelta(pf::Vec2(80.f));
    // A face of 62 on a rim of 80 leaves a ring 9 wide.
    pf::Image* face = pf::ui::MakeImage(rim, "Face", pf::Vec2(62.f), pf::ui::kGold, pf::Shape2D::Circle);
    face->raycastTarget = false;
    pf::Image* mark = pf::ui::MakeIcon(face, "$", pf::Vec2(40.f), pf::Vec4(0.85f, 0.6f, 0.08f, 1.f));
    mark->raycastTarget = false;
    return go->AddComponent<FlyReward>();
}
