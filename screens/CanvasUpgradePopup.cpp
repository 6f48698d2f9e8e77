/*
 * Offers two upgrades, decides how each is paid for, and then leads to the end screen. Setup
 * refreshes the money and both offers from the live record and caches the two prices, which the
 * click handlers later pass to Buy; any change of level or money must therefore be followed by a
 * new setup of the buttons. Buy either raises the level in place and leaves the popup open, or
 * plays a rewarded ad and leaves through ToEndScreen. The skip button appears after a delay and
 * takes the same exit, with an interstitial first in some cases.
 */
#include "screens/CanvasUpgradePopup.h"

#include "base/Timer.h"
#include "data/CalculateUpgradeCost.h"
#include "data/GameData.h"
#include "monetization/AdCalls.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ScreenKit.h"
#include "shell/UIManager.h"

#include <string>

using namespace ScreenKit;
using pf::Vec2;
using pf::Vec4;

namespace {

// "level N"; at level 0 the price reads "claim" (the first level is free); else the price, or the
// ad badge when the money does not reach it.
void SetupUpgrade(int level, int price, int money, pf::Text* levelText, pf::GameObject* costObject, pf::Text* costText,
                  pf::GameObject* freeObject) {
    if (levelText) levelText->SetText("level " + std::to_string(level));
    // The free case is settled before any price is compared, so a player with no money still sees
    // "claim" and not the ad badge.
    if (level == 0) {
        Show(costObject, true);
        ShowAdBadge(freeObject, false);
        if (costText) costText->SetText("claim");
        return;
    }
    // Money equal to the price is enough: 100 against a price of 100 shows the price, 99 shows the
    // ad badge. Buy uses the same comparison, so the badge shown matches what a press does.
    const bool affordable = money >= price;
    Show(costObject, affordable);
    ShowAdBadge(freeObject, !affordable);
    // When the price is out of reach its text keeps the old value, which does not show because the
    // cost object is hidden.
    if (affordable && costText) costText->SetText(std::to_string(price) + " $");
}

}  // namespace

void CanvasUpgradePopup::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    Setup();
    PopIn(panel);
}

void CanvasUpgradePopup::Setup() {
    // Hidden on every setup, so a reopened popup makes the player wait the full delay again.
    Show(noThanksButton, false);
    // Stops a timer left from an earlier setup; otherwise it could show the button before the new
    // delay has run out.
    StopRoutine(pending_);
    // The callback holds a Ref and not the bare pointer, so it can find out that the screen is
    // gone when the delay ends.
    const pf::Ref<CanvasUpgradePopup> self(this);
    pending_ = Timer::Schedule(this, kNoThanksDelay, [self] {
        if (CanvasUpgradePopup* s = self.Get()) Show(s->noThanksButton, true);
    });
    if (UIManager* ui = UIManager::Ins()) ui->CloseUI(UICanvasID::GamePlay);
    UpdateMoneytext();
    SetupShieldButton();
    SetupPowerButton();
}

void CanvasUpgradePopup::UpdateMoneytext() {
    const GameData* data = Record();
    if (moneyText) moneyText->SetText(std::to_string(data ? data->money : 0));
}

void CanvasUpgradePopup::SetupShieldButton() {
    const GameData* data = Record();
    if (!data) return;
    // The price is kept in a field because OnClickShieldButton hands it to Buy; it belongs to the
    // current level and goes stale once the level changes.
    shieldCost = CalculateUpgradeCost::GetShieldCost(data->shieldLevel);
    SetupUpgrade(data->shieldLevel, shieldCost, data->money, shieldLevelText, shieldCostObject, shieldCostText, shieldFreeObject);
}

void CanvasUpgradePopup::SetupPowerButton() {
    const GameData* data = Record();
    if (!data) return;
    powerCost = CalculateUpgradeCost::GetBoosterCost(data->boostLevel);
    SetupUpgrade(data->boostLevel, powerCost, data->money, powerLevelText, powerCostObject, powerCostText, powerFreeObject);
}

// Static, so that ad callbacks can call it without holding the popup. Closing comes first, since
// closing afterwards would take the end screen down too.
void CanvasUpgradePopup::ToEndScreen() {
    if (UIManager* ui = UIManager::Ins()) {
        ui->CloseAllUI();
        ui->OpenUI(UICanvasID::EndGame);
    }
}

// level is a reference into the live record, so raising it changes the saved data directly. There
// are three outcomes: level 0 is claimed for nothing, enough money buys one level, and otherwise a
// rewarded ad gives two.
void CanvasUpgradePopup::Buy(int& level, int price, const char* key, const char* placement) {
    Sound(SoundType::NewItemUnlock);
    Vibrate(pf::HapticKind::HeavyImpact);
    GameData* data = Record();
    if (!data) return;
    // The price is ignored and no money is taken; the level becomes 1 and the popup stays open for
    // another purchase.
    if (level == 0) {
        level = 1;
        SaveNow();
        SetupShieldButton();
        SetupPowerButton();
        return;
    }
    if (data->money >= price) {
        // With money 500, price 300 and level 2, this leaves money 200 and level 3. Both values
        // change before SaveNow, so one save covers the pair.
        data->money -= price;
        level += 1;
        SaveNow();
        UpdateMoneytext();
        // Both offers are refreshed, not just the one bought: the money spent may have put the
        // other out of reach, and its badge must change.
        SetupShieldButton();
        SetupPowerButton();
        // The level reported is the one reached, after the increase.
        AnalyticsManager::g_upgrade(key, std::to_string(level));
        return;
    }
    AdCalls::ReShowBanner();
    // The field lives in the record, which outlives this screen for the ad's duration.
    const bool shield = &level == &data->shieldLevel;
    const std::string adsKey = std::string(key) + "_ads";
    // The callbacks capture a flag and a copied string, not level or key, and none of them uses
    // this popup.
    AdCalls::ShowRewardedAd(
        placement,
        [shield, adsKey] {
            // The record is looked up again when the reward arrives, as it may have been absent or
            // replaced since the press. Without one nothing is granted, but the flow still moves
            // on.
            GameData* d = Record();
            if (d) {
                int& field = shield ? d->shieldLevel : d->boostLevel;
                // An ad gives two levels where money gives one, so level 2 becomes 4. Money is not
                // touched.
                field += 2;
                SaveNow();
            }
            // The grant is saved before this call, so the end screen opens on the new levels.
            ToEndScreen();
            if (d) AnalyticsManager::g_upgrade(adsKey, std::to_string(shield ? d->shieldLevel : d->boostLevel));
        },
        [] { ToEndScreen(); });
}

void CanvasUpgradePopup::OnClickShieldButton() {
    // The price comes from the last SetupShieldButton, so it is the one the player saw on the
    // button.
    if (GameData* data = Record()) Buy(data->shieldLevel, shieldCost, "shield", "Upgrade Shield");
}

void CanvasUpgradePopup::OnClickPowerButton() {
    if (GameData* data = Record()) Buy(data->boostLevel, powerCost, "power", "Upgrade power");
}

void CanvasUpgradePopup::OnClickNoThanksButton() {
    Sound(SoundType::StoreClick);
    AdCalls::ReShowBanner();
    const GameData* data = Record();
    // Past level 1 the interstitial comes first; at level 1 or below, or without a record, the
    // IsShowAdsInLv1_2 setting decides. With the interstitial the end screen waits for its
    // callback, otherwise it opens at once.
    if ((data && data->level > 1) || AdCalls::IsShowAdsInLv1_2()) AdCalls::ShowInterstitial("Pre enter endgame", [] { ToEndScreen(); });
    else ToEndScreen();
}

// --- the layout -----------------------------------------------------------------------------------

namespace {

// Carries the pieces of one offer from Offer to Template, which copies them into the screen's
// fields.
struct OfferParts {
    pf::GameObject* button;
    pf::Text* level;
    Badge cost;
    Badge free;
};

// Builds one offer card and leaves the press unbound, since the handler differs between shield and
// power. x is the distance of the card's centre from the panel's middle.
OfferParts Offer(pf::Component* panel, const char* title, const char* glyph, Vec4 face, float x) {
    pf::Button* b = ScreenKit::Button(panel, "", Vec2(340.f, 440.f), face, {});
    // The button is made with an empty label and gets its own heading, so the object is named by
    // hand.
    b->Owner()->SetName(title);
    PlaceCentre(b->Rect(), Vec2(0.5f), Vec2(x, 20.f), Vec2(340.f, 440.f));
    pf::Text* head = pf::ui::MakeText(b, title, Look(56.f), Vec2(320.f, 80.f));
    head->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -30.f), Vec2(320.f, 80.f));
    pf::Image* icon = pf::ui::MakeIcon(b, glyph, Vec2(130.f));
    icon->glyphOutline = 4.f;
    icon->glyphOutlineColor = pf::ui::kOutline;
    PlaceCentre(icon->Rect(), Vec2(0.5f), Vec2(0.f, 30.f), Vec2(130.f));
    OfferParts parts{b->Owner(), pf::ui::MakeText(b, "level 0", Look(46.f), Vec2(320.f, 60.f)), {}, {}};
    parts.level->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 120.f), Vec2(320.f, 60.f));
    parts.cost = PriceBadge(b, Vec2(260.f, 80.f));
    parts.cost.object->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 30.f), Vec2(260.f, 80.f));
    parts.free = AdBadge(b, Vec2(260.f, 80.f), "FREE");
    // The ad badge takes the very spot of the price badge; SetupUpgrade shows one and hides the
    // other.
    parts.free.object->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 30.f), Vec2(260.f, 80.f));
    // Must follow the creation of the badge, whose icon is handed to the ad check on this button.
    // ShowAdBadge later finds that check through the badge's parent.
    WatchAdBadge(b, parts.free);
    return parts;
}

}  // namespace

// Builds the popup and fills the fields that Setup and the handlers read. The cards are 340 wide
// and centred at -190 and 190, which leaves 40 between them.
UICanvas* CanvasUpgradePopup::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasUpgradePopup", kPopupOrder);
    auto* screen = canvas->Owner()->AddComponent<CanvasUpgradePopup>();
    const Popup popup = MakePopup(canvas, Vec2(900.f, 1100.f), Vec2(0.f, 120.f));
    popup.panel->color = kPopupPanel;
    screen->panel = popup.panel->GetTransform();
    Title(popup.panel, "POWER UP!", -90.f, 96.f)->color = pf::ui::kGold;
    // The price badge is reused to display the player's money, so just its text is kept, for
    // UpdateMoneytext.
    const Badge money = PriceBadge(popup.panel, Vec2(280.f, 80.f));
    money.object->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -210.f), Vec2(280.f, 80.f));
    screen->moneyText = money.text;
    const OfferParts shield = Offer(popup.panel, "SHIELD", "\xE2\x97\x86", pf::ui::kBlue, -190.f);  // ◆
    screen->shieldButton = shield.button;
    screen->shieldLevelText = shield.level;
    screen->shieldCostText = shield.cost.text;
    screen->shieldCostObject = shield.cost.object;
    screen->shieldFreeObject = shield.free.object;
    Bind(shield.button->GetComponent<pf::Button>(), screen, &CanvasUpgradePopup::OnClickShieldButton);
    const OfferParts power = Offer(popup.panel, "POWER", "\xE2\x9A\xA1", kPurple, 190.f);  // ⚡
    screen->powerButton = power.button;
    screen->powerLevelText = power.level;
    screen->powerCostText = power.cost.text;
    screen->powerCostObject = power.cost.object;
    screen->powerFreeObject = power.free.object;
    Bind(power.button->GetComponent<pf::Button>(), screen, &CanvasUpgradePopup::OnClickPowerButton);
    pf::Button* skip = FlatButton(popup.panel, "No thanks", Vec2(420.f, 110.f));
    skip->Owner()->SetName("NoThanks");
    skip->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 60.f), Vec2(420.f, 110.f));
    Bind(skip, screen, &CanvasUpgradePopup::OnClickNoThanksButton);
    // The object is stored, not the button, because Setup hides it and the timer shows it as a
    // whole.
    screen->noThanksButton = skip->Owner();
    return screen;
}
