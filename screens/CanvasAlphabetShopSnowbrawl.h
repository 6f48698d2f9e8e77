#pragma once
// The character shop as the Snowbrawl scene serves it (UICanvasID AlphabetShopSnowbrawl, and the
// template behind AlphabetShop in that scene): the main character shop without its help panel.
// Its money-unlock button keeps the price written when the screen is made, a touched character's
// name shows under its model ("B alphabet"), and equipping leaves the player models alone (the
// fighter's rider is made again when the shop is left).
#include "screens/CanvasAlphabetShop.h"

class CanvasAlphabetShopSnowbrawl : public CanvasAlphabetShop {
public:
    pf::Text* itemText = nullptr;

    void OnOpenCanvas() override;

    // The touched character's line: its ItemId name and " alphabet".
    static std::string ItemText(ItemId id);

    static UICanvas* Template();

protected:
    void ShowItemText(const ButtonData* button) override;
    void RebuildPlayer() override {}
};
