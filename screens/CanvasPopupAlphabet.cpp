/*
 * Offers the character in unlockCharacterTarget for a rewarded ad, with its picture over turning
 * light rays. The popup stays open until the ad calls back, and both ad callbacks close it, as
 * does "No thanks". Closing restores the banner, stops the timer and the light, and lets the end
 * screen go on.
 */
#include "screens/CanvasPopupAlphabet.h"

#include "base/Timer.h"
#include "data/Catalogue.h"
#include "data/GameConfigSO.h"
#include "data/GameData.h"
#include "monetization/AdCalls.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runner/PlayerCon.h"

using namespace ScreenKit;
using pf::Vec2;
using pf::Vec4;

// Ids up to 25 have tall pictures, the rest square ones. OnOpenCanvas scales the size by 1.6, so
// id 3 is shown at 323.2 by 438.4 and id 30 at 227.2 by 227.2.
pf::Vec2 CanvasPopupAlphabet::PictureSize(ItemId id) { return int(id) <= 25 ? Vec2(202.f, 274.f) : Vec2(142.f, 142.f); }

// Unlocks first, then equips, and the result is that of the equip step alone. An id without an
// entry in itemState changes nothing.
bool CanvasPopupAlphabet::GrantOffer(GameData& data, ItemId target) {
    if (!data.itemState.Find(target)) return false;  // the "none left" mark or an unknown id
    Catalogue::UnlockCharacter(data, target);
    return Catalogue::EquipCharacter(data, target);
}

void CanvasPopupAlphabet::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    const GameData* data = Record();
    // With no record the picture falls back to F. OnClickKeepItButton uses the same fallback, so
    // picture and offer agree.
    const ItemId target = data ? data->unlockCharacterTarget : ItemId::F;
    if (const GameConfigSO* config = Config())
        if (const IconLook* icon = config->AlphabetIcon(target, true)) characterImage.Apply(*icon);
    if (characterRect) characterRect->SetSizeDelta(PictureSize(target) * 1.6f);
    Show(nothanksButton, false);
    StopRoutine(pending_);
    const pf::Ref<CanvasPopupAlphabet> self(this);
    pending_ = Timer::Schedule(this, kNoThanksDelay, [self] {
        if (CanvasPopupAlphabet* s = self.Get()) Show(s->nothanksButton, true);
    });
    // Ends the spin of an earlier opening, so that two tweens never turn the same rays.
    curLightTween.Kill();
    curLightTween = SpinForever(lightRect, kLightSeconds);
    AdCalls::HideBanner();
    AdCalls::ShowMRECs();
    PopIn(alphabetTransRoot);
}

void CanvasPopupAlphabet::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    AdCalls::ReShowBanner();
    StopRoutine(pending_);
    pending_ = {};
    ClearEndScreenPopup();
    curLightTween.Kill();
}

void CanvasPopupAlphabet::OnClickNoThanksButton() {
    Sound(SoundType::StoreClick);
    Close();
}

void CanvasPopupAlphabet::OnClickKeepItButton() {
    Sound(SoundType::NewItemUnlock);
    const GameData* data = Record();
    const ItemId target = data ? data->unlockCharacterTarget : ItemId::F;
    const pf::Ref<CanvasPopupAlphabet> self(this);
    // The first callback grants and saves before it closes the popup. The grant does not depend on
    // the screen: self is tested only for the close, so the reward is still given if the popup has
    // gone. A refused grant skips the save and the model reset but still closes.
    AdCalls::ShowRewardedAd(
        "Pop up Offer Alpha",
        [self, target] {
            if (GameData* d = Record(); d && GrantOffer(*d, target)) {
                SaveNow();
                if (PlayerCon* player = PlayerCon::Ins()) player->ResetModel();
            }
            if (CanvasPopupAlphabet* s = self.Get()) s->Close();
        },
        [self] {
            // Closes without granting; otherwise the popup would stay up and keep the end screen
            // waiting.
            if (CanvasPopupAlphabet* s = self.Get()) s->Close();
        });
}

UICanvas* CanvasPopupAlphabet::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasPopupAlphabet", kPopupOrder + 5);
    auto* screen = canvas->Owner()->AddComponent<CanvasPopupAlphabet>();
    const Popup popup = MakePopup(canvas, Vec2(880.f, 1120.f), Vec2(0.f, 150.f));
    popup.panel->color = kPopupPanel;
    screen->alphabetTransRoot = popup.panel->GetTransform();
    Title(popup.panel, "NEW RIDER!", -100.f, 100.f)->color = pf::ui::kGold;
    screen->lightRect = LightRays(popup.panel, 640.f, Vec4(1.f, 0.95f, 0.6f, 0.22f));
    PlaceCentre(screen->lightRect->Owner()->GetComponent<pf::RectTransform>(), Vec2(0.5f, 1.f), Vec2(0.f, -480.f), Vec2(640.f));
    screen->characterImage = Icon(popup.panel, "Character", Vec2(320.f, 440.f));
    screen->characterRect = screen->characterImage.tile->Rect();
    PlaceCentre(screen->characterRect, Vec2(0.5f, 1.f), Vec2(0.f, -480.f), Vec2(320.f, 440.f));
    // Stretched to the tile, so the glyph follows when OnOpenCanvas resizes the tile for a tall or
    // square picture.
    screen->characterImage.glyph->Rect()->Stretch(Vec4(30.f));

    pf::Button* keep = AdButton(popup.panel, "KEEP IT", Vec2(560.f, 170.f));
    keep->Owner()->SetName("KeepIt");
    keep->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 230.f), Vec2(560.f, 170.f));
    Bind(keep, screen, &CanvasPopupAlphabet::OnClickKeepItButton);
    screen->keepItButton = keep->Owner();
    pf::Button* skip = FlatButton(popup.panel, "No thanks", Vec2(420.f, 110.f));
    skip->Owner()->SetName("NoThanks");
    skip->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 70.f), Vec2(420.f, 110.f));
    Bind(skip, screen, &CanvasPopupAlphabet::OnClickNoThanksButton);
    screen->nothanksButton = skip->Owner();
    return screen;
}
