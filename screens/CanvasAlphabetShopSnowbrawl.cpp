#include "screens/CanvasAlphabetShopSnowbrawl.h"

#include "monetization/AdCalls.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ButtonData.h"
#include "screens/ScreenKit.h"

#include <string>

void CanvasAlphabetShopSnowbrawl::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    OpenShop();
}

std::string CanvasAlphabetShopSnowbrawl::ItemText(ItemId id) { return std::string(ToString(id)) + " alphabet"; }

void CanvasAlphabetShopSnowbrawl::ShowItemText(const ButtonData* button) {
    if (itemText && button) itemText->SetText(ItemText(button->itemId));
}

UICanvas* CanvasAlphabetShopSnowbrawl::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasAlphabetShopSnowbrawl", ScreenKit::kScreenOrder + 5);
    auto* shop = canvas->Owner()->AddComponent<CanvasAlphabetShopSnowbrawl>();
    Lay(shop, canvas, /*withHelp=*/false);
    // Written once: the screen is made after the remote values are in, and its openings leave it.
    if (shop->unlockCashButtonText)
        shop->unlockCashButtonText->SetText("随机解锁" + std::to_string(AdCalls::RandomCost()) + " $");
    // The touched character's name, between its model and the per-character unlock.
    shop->itemText = pf::ui::MakeText(canvas, "", ScreenKit::Look(46.f), pf::Vec2(700.f, 70.f));
    ScreenKit::PlaceCentre(shop->itemText->Rect(), pf::Vec2(0.5f, 1.f), pf::Vec2(0.f, -605.f), pf::Vec2(700.f, 70.f));
    shop->itemText->raycastTarget = false;
    return shop;
}
