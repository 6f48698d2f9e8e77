/*
 * Builds and runs a shop where characters are equipped by touch, unlocked singly for an ad, or
 * drawn at random for money or an ad. Lay creates the widgets and fills sectionList; Setup copies
 * one section into buttonDataList, whose order decides which page a button is on. Ownership lives
 * in the GameData record fetched by OpenShop and is read through StateOf, so unlocking and
 * equipping change the record first, save it, and then update the buttons. isUnlockRandom marks a
 * draw in progress, during which item touches, section tabs and further draws are refused.
 * OnUpdate slides the scroller towards curpage.
 */
#include "screens/CanvasAlphabetShop.h"

#include "base/EnumString.h"
#include "data/Catalogue.h"
#include "data/GameConfigSO.h"
#include "data/GameData.h"
#include "monetization/AdCalls.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/CheckAdsReward.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "runner/PlayerCon.h"
#include "screens/ButtonData.h"
#include "screens/ScreenKit.h"
#include "screens/ScreenModel.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include <algorithm>
#include <cmath>

using namespace ScreenKit;
using pf::Vec2;
using pf::Vec4;

namespace {
constexpr float kPageWidth = 1080.f;   // one page is as wide as the screen
// Two rows of 260 with a gap of 20 take 540 of this height.
constexpr float kPageHeight = 560.f;
constexpr float kRiderSize = 2.6f;     // a rider preview's height, world units

// Without a GameManager the scene counts as Game, so leaving opens the main home screen and
// equipping goes to PlayerCon.
Scene CurrentScene() {
    const GameManager* game = GameManager::Ins();
    return game ? game->currentScene : Scene::Game;
}
}  // namespace

CanvasAlphabetShop::CanvasAlphabetShop() = default;
CanvasAlphabetShop::~CanvasAlphabetShop() = default;

// The bounds must match the ranges laid out in Lay: ids 0 to 25 in the first section, 26 to 47 in
// the second.
int CanvasAlphabetShop::SectionOf(ItemId id) {
    const int v = int(id);
    if (v <= 25) return 0;
    if (v < 48) return 1;
    return 2;
}

// Clamped to the sections that exist: with the two that Lay builds, an id of 48 or more opens
// section 1. An empty list gives -1, which Setup ignores.
int CanvasAlphabetShop::GetCurrentSection() const {
    const int section = SectionOf(gameData ? gameData->curAplhabet : ItemId::A);
    return std::min(section, int(sectionList.size()) - 1);
}

// Works in eighths of a page, so a drag of more than one eighth turns the page and a shorter one
// springs back. With four pages pagePercent is 1/3 and a step is 1/24. From page 1 (0.333), a
// release at 0.40 is step 9, remainder 1, so page 2; at 0.36 it is step 8, remainder 0, so page 1
// again.
int CanvasAlphabetShop::SnapPage(float position, float pagePercent, int current) {
    if (pagePercent <= 0.f) return 0;
    const int e = int(std::floor(position / (pagePercent / float(kPageSize))));
    const int page = e / kPageSize, r = e % kPageSize;
    // Going back, only the last eighth before the current page returns to it. From page 1, 0.30 is
    // step 7 and stays on page 1, while 0.28 is step 6 and settles on page 0.
    if (position < pagePercent * float(current)) return r == kPageSize - 1 ? page + 1 : page;  // dragged back
    return r != 0 ? page + 1 : page;                                                          // dragged forward
}

// A character with no entry in the record counts as locked, and so does every character while
// there is no record.
ItemState CanvasAlphabetShop::StateOf(const ButtonData* button) const {
    const ItemState* s = gameData ? gameData->itemState.Find(button->itemId) : nullptr;
    return s ? *s : ItemState::Lock;
}

// Searches only the current section; -1 means the button belongs to another one.
int CanvasAlphabetShop::IndexOf(const ButtonData* button) const {
    const auto it = std::find(buttonDataList.begin(), buttonDataList.end(), button);
    return it == buttonDataList.end() ? -1 : int(it - buttonDataList.begin());
}

void CanvasAlphabetShop::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    OpenShop();
    Show(tutorialPanel, false);
    // The price is read again at each opening, replacing the text the layout put there.
    if (unlockCashButtonText) unlockCashButtonText->SetText("随机解锁" + std::to_string(AdCalls::RandomCost()) + " $");
}

// The record has to be fetched before GetCurrentSection, which reads the equipped character from
// it. assignedCam_ pairs one camera assignment with one release in OnCloseCanvas, however often
// this runs in between.
void CanvasAlphabetShop::OpenShop() {
    gameData = Record();
    Setup(GetCurrentSection());
    SetupSectionButton(currentSection);
    if (!assignedCam_) AssignModelCamera(canvas);
    assignedCam_ = true;
}

void CanvasAlphabetShop::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    if (modelHolder) modelHolder->Hide();
    if (assignedCam_) ReleaseModelCamera();
    assignedCam_ = false;
}

// Makes one section current. The working lists, page and scroll position must be reset before the
// loop over the buttons, because ItemEquiped looks its button up in buttonDataList and moves the
// scroller to that button's page. An index out of range changes nothing.
void CanvasAlphabetShop::Setup(int section) {
    if (section < 0 || section >= int(sectionList.size())) return;
    currentSection = section;
    Section& s = sectionList[size_t(section)];
    curpage = 0;
    // The scroll distance between neighbouring pages, so page k rests at k * percent: four pages
    // give 1/3 and rests at 0, 1/3, 2/3 and 1. A single page takes 1 to avoid dividing by zero.
    percent = s.numOfPage > 1 ? 1.f / float(s.numOfPage - 1) : 1.f;
    if (scrollRect) scrollRect->SetNormalizedPosition(Vec2(0.f));
    isUnlockRandom = false;
    if (contentRect) contentRect->SetSizeDelta(Vec2(kPageWidth * float(s.numOfPage), kPageHeight));
    if (section == 0) iconSize = Vec2(202.f, 274.f);
    else if (section == 1) iconSize = Vec2(202.f, 202.f);

    buttonDataList = s.buttonDataList;
    pageList = s.pageList;
    Show(RaycastBlockPanel, false);
    // Hides the buttons of all sections first; the loop below shows again only those of this one.
    for (pf::GameObject* go : totalButtonObjects) Show(go, false);
    for (const Section& other : sectionList)
        for (const Page& page : other.pageList) Show(page.root, &other == &s);
    // Hidden before the loop since ItemEquiped shows it again. In a section without the equipped
    // character the mark stays hidden.
    Show(selectMark, false);
    for (size_t i = 0; i < buttonDataList.size(); ++i) {
        ButtonData* button = buttonDataList[i];
        Show(button->rootObject, true);
        if (i < s.itemIdList.size()) button->itemId = s.itemIdList[i];
        switch (StateOf(button)) {
            case ItemState::Lock: ItemLock(button); break;
            case ItemState::Unlock: ItemUnlock(button); break;
            case ItemState::Equiped: ItemEquiped(button); break;
            case ItemState::HardLock: ItemHardLock(button); break;
        }
        // Three quarters of iconSize: letters get a tile of 151.5 by 205.5, the second section a
        // square of 151.5.
        if (button->iconRect) button->iconRect->SetSizeDelta(iconSize * 0.75f);
    }
    // These three come after the loop because they read what it settled: ItemEquiped may have
    // changed curButtonData, which decides whether the ad unlock button shows.
    UpdateMoneyText();
    UpdateBuyButtonState();
    SetupAdsButton();
}

// Relies on the image and label lists being in tab order, so that position i stands for section i.
void CanvasAlphabetShop::SetupSectionButton(int section) {
    for (size_t i = 0; i < sectionButtonImage.size(); ++i) {
        const bool selected = int(i) == section;
        sectionButtonImage[i]->color = selected ? sectionSelectedSprite : sectionUnselectSprite;
        if (i < sectionButtontext.size()) sectionButtontext[i]->color = selected ? selectColor : unselectColor;
    }
}

// Changes only the look and never the record. The equipped character is styled as Unlock too; what
// sets it apart is the mark.
void CanvasAlphabetShop::Style(ButtonData* button, ItemState state) {
    const GameConfigSO* config = Config();
    if (!config) return;
    const IconLook& back = state == ItemState::Lock       ? config->buttonAlphaLockBG
                           : state == ItemState::HardLock ? config->buttonLockBackground
                                                          : config->buttonUnlockBackground;
    if (button->background) button->background->color = back.background;
    // Lock shows the lock icon and the unlocked look hides it; HardLock leaves it as it was.
    if (state != ItemState::HardLock) Show(button->lockIcon, state == ItemState::Lock);
    if (const IconLook* look = config->AlphabetIcon(button->itemId, state != ItemState::HardLock)) {
        button->icon->glyph = look->glyph;
        button->icon->color = look->color;
        // The icon's own background colour goes to the image on iconRect, the tile behind the
        // glyph, and not to the button's background.
        if (auto* tile = button->iconRect ? button->iconRect->Owner()->GetComponent<pf::Image>() : nullptr)
            tile->color = look->background;
    }
    // Letters read by themselves; the named characters carry their name.
    if (button->ballName) button->ballName->SetText(int(button->itemId) > 25 ? EnumString::ToFormattedText(ToString(button->itemId)) : "");
}

void CanvasAlphabetShop::ItemLock(ButtonData* button) { Style(button, ItemState::Lock); }
void CanvasAlphabetShop::ItemUnlock(ButtonData* button) { Style(button, ItemState::Unlock); }
void CanvasAlphabetShop::ItemHardLock(ButtonData* button) { Style(button, ItemState::HardLock); }

// Runs from Setup for the character already equipped. OnClickItemButton shows its model here
// without equipping again, since CheckEquip is reached only from the Unlock state.
void CanvasAlphabetShop::ItemEquiped(ButtonData* button) {
    SetMark(button);
    Style(button, ItemState::Unlock);
    OnClickItemButton(button);
    SwitchPageToCurrentButton(button);
    curSelectButtonData = button;
    Show(selectMark, true);
    if (gameData) gameData->curAplhabet = button->itemId;
    RebuildPlayer();
}

// There is a single mark, moved from button to button by making it a child of the one it marks. It
// therefore scrolls with the grid and disappears with its page.
void CanvasAlphabetShop::SetMark(ButtonData* button) {
    if (!selectMark || !button) return;
    // Under the button's tile: the button shows in the mark's gold, framed by it.
    selectMark->GetTransform()->SetParent(button->GetTransform(), false);
    selectMark->GetTransform()->SetSiblingIndex(0);
    // Ten units wider than the 230 by 260 cell on each side, which leaves the frame visible around
    // the button.
    PlaceCentre(selectMark, Vec2(0.5f), Vec2(0.f), Vec2(250.f, 280.f));
}

// Three cases: Snowbrawl does nothing, another mini-game scene with a hook calls that hook, and
// everything else resets the PlayerCon model if there is a player.
void CanvasAlphabetShop::RebuildPlayer() {
    if (CurrentScene() == Scene::Snowbrawl) return;
    if (CurrentScene() != Scene::Game && onEquipInMiniGame) {
        onEquipInMiniGame();
        return;
    }
    if (PlayerCon* player = PlayerCon::Ins()) player->ResetModel();
}

// Common path for a touch, the equipped character at Setup and a fresh unlock. The state is read
// from the record here, so UnlockItem must have updated the record before calling. The ad button
// comes last, once curButtonData and the state are settled.
void CanvasAlphabetShop::OnClickItemButton(ButtonData* button) {
    if (!button) return;
    Sound(SoundType::StoreItemClick);
    curButtonData = button;
    ShowItemText(button);
    if (StateOf(button) == ItemState::Unlock) CheckEquip(button);
    ChangeModel(button);
    SetupAdsButton();
}

// When the catalogue refuses the equip, nothing is saved and the mark stays where it was.
void CanvasAlphabetShop::CheckEquip(ButtonData* button) {
    if (!gameData || !Catalogue::EquipCharacter(*gameData, button->itemId)) return;
    SaveNow();
    SetMark(button);
    Show(selectMark, true);
    curSelectButtonData = button;
    RebuildPlayer();
}

void CanvasAlphabetShop::ChangeModel(ButtonData* button) {
    const GameConfigSO* config = Config();
    if (!config) return;
    // Made at the first need and reused for later characters, so OnCloseCanvas has to allow for a
    // null modelHolder.
    if (!modelHolder) modelHolder = std::make_unique<ScreenModel>("AlphabetShopModel", kRiderSize);
    modelHolder->Show(config->AlphabetUITemplate(button->itemId), modelFrame);
}

// Jumps straight to the button's page. Index 13 is on page 1, which in the four-page letter
// section rests at 1/3. A button outside the current section leaves the page alone.
void CanvasAlphabetShop::SwitchPageToCurrentButton(ButtonData* button) {
    const int index = IndexOf(button);
    if (index < 0) return;
    curpage = index / kPageSize;
    if (scrollRect) scrollRect->SetNormalizedPosition(Vec2(percent * float(curpage), 0.f));
}

// Takes a button index, not a page number. Only curpage changes, so the grid slides there in
// OnUpdate instead of jumping.
void CanvasAlphabetShop::ChangeToNextPage(int index) { curpage = index / kPageSize; }

// Looks at the current section only. HardLock characters do not count, so they can neither be won
// nor keep the buttons enabled.
bool CanvasAlphabetShop::CheckUnlockable() const {
    return std::any_of(buttonDataList.begin(), buttonDataList.end(),
                       [this](const ButtonData* b) { return StateOf(b) == ItemState::Lock; });
}

void CanvasAlphabetShop::UpdateBuyButtonState() {
    const bool unlockable = CheckUnlockable();
    if (canvasGroup1) canvasGroup1->interactable = unlockable;
    if (canvasGroup2) canvasGroup2->interactable = unlockable;
    Show(AlphaNotify, unlockable);
    // Too little money disables the cash group and hides the dot, but leaves the ad group as set
    // above, as an ad costs no money.
    if (!gameData || gameData->money < AdCalls::RandomCost()) {
        if (canvasGroup1) canvasGroup1->interactable = false;
        Show(AlphaNotify, false);
    }
}

void CanvasAlphabetShop::SetupAdsButton() {
    Show(adsUnlockButton, curButtonData && StateOf(curButtonData) == ItemState::Lock);
}

void CanvasAlphabetShop::UpdateMoneyText() {
    if (moneyText) moneyText->SetText(std::to_string(gameData ? gameData->money : 0));
}

void CanvasAlphabetShop::DisableAllButton() {
    for (pf::GameObject* go : totalButtonObjects) Show(go, false);
}

// The end is capped by the list size because a last page may be short: of 26 letters, page 3 holds
// only indices 24 and 25.
std::vector<ButtonData*> CanvasAlphabetShop::LockedOnPage(int page) const {
    std::vector<ButtonData*> locked;
    for (int i = page * kPageSize; i < std::min(int(buttonDataList.size()), (page + 1) * kPageSize); ++i)
        if (StateOf(buttonDataList[size_t(i)]) == ItemState::Lock) locked.push_back(buttonDataList[size_t(i)]);
    return locked;
}

// The isUnlockRandom test stops a second payment while the mark is still hopping. The price is
// taken and saved before the draw starts, and the money text follows once the record has changed.
void CanvasAlphabetShop::OnClickUnlockRandomCash() {
    Sound(SoundType::StoreClick);
    if (!gameData || gameData->money < AdCalls::RandomCost() || isUnlockRandom) return;
    // Nothing left to win in this section: refuse before taking the money.
    if (!CheckUnlockable()) return;
    gameData->money -= AdCalls::RandomCost();
    SaveNow();
    UnlockRandom();
    UpdateMoneyText();
    AnalyticsManager::unlock_alpha_with_cash(gameData->money);
}

void CanvasAlphabetShop::OnClickUnlockRandomAds() {
    Sound(SoundType::StoreClick);
    if (isUnlockRandom) return;
    // A weak handle, since the shop may be gone by the time the ad calls back. Whether anything is
    // left to win is checked again there, because the state may have changed meanwhile.
    const pf::Ref<CanvasAlphabetShop> self(this);
    AdCalls::ShowRewardedAd("AlphabetShop Random", [self] {
        CanvasAlphabetShop* shop = self.Get();
        if (!shop || !shop->CheckUnlockable()) return;
        shop->UnlockRandom();
        AnalyticsManager::unlock_alpha_with_ads(shop->gameData ? shop->gameData->money : 0);
    });
}

// Draws from the current page, or from the page of the section's first locked button when the
// current one has none. One candidate is unlocked at once; two or more go through the hopping
// mark.
void CanvasAlphabetShop::UnlockRandom() {
    if (!CheckUnlockable()) return;  // nothing to win: the page search below would never end
    isUnlockRandom = true;
    std::vector<ButtonData*> locked = LockedOnPage(curpage);
    if (locked.empty()) {
        // The check at the top guarantees a match, so first is not end() and the page it leads to
        // has at least one locked button. If it is index 19, curpage becomes 2 and indices 16 to
        // 23 are gathered.
        const auto first = std::find_if(buttonDataList.begin(), buttonDataList.end(),
                                        [this](const ButtonData* b) { return StateOf(b) == ItemState::Lock; });
        ChangeToNextPage(int(first - buttonDataList.begin()));
        locked = LockedOnPage(curpage);
    }
    // ie_RandomMark needs at least two candidates: it takes one out of the list at each step, and
    // with only one the second step would pick from an empty list.
    if (locked.size() == 1) {
        UnlockItem(locked.front());
        SwitchPageToCurrentButton(locked.front());
        return;
    }
    std::vector<pf::Ref<ButtonData>> list(locked.begin(), locked.end());
    // Five locked buttons give 15 hops.
    const int num = int(locked.size()) + kDrawExtraSteps;
    // Runs on the GameManager if there is one, otherwise on the shop. The routine is static and
    // holds the shop by Ref, so it can tell when the shop is gone.
    if (GameManager* game = GameManager::Ins()) game->PLayCoroutine(ie_RandomMark(pf::Ref<CanvasAlphabetShop>(this), std::move(list), num));
    else StartRoutine(ie_RandomMark(pf::Ref<CanvasAlphabetShop>(this), std::move(list), num));
}

// There is no separate draw for the winner: it is the button picked in the last step. Raw pointers
// must not be kept across the wait, so the shop is resolved from its Ref again after each one.
pf::Routine CanvasAlphabetShop::ie_RandomMark(pf::Ref<CanvasAlphabetShop> shop, std::vector<pf::Ref<ButtonData>> list, int num) {
    if (CanvasAlphabetShop* s = shop.Get()) {
        Show(s->RaycastBlockPanel, true);
        Show(s->selectMark, true);
        s->curRandomButton = nullptr;
    }
    pf::Ref<ButtonData> current;
    for (int i = 0; i < num; ++i) {
        const pf::Ref<ButtonData> last = current;
        const int pick = pf::Random::Range(0, int(list.size()));
        // The picked button leaves the list and the previous one returns only after the pick. Of n
        // candidates, n - 1 are thus open to each step after the first.
        current = list[size_t(pick)];
        list.erase(list.begin() + pick);
        if (last) list.push_back(last);  // never the same button twice in a row
        // The pause grows step by step. With 15 steps it runs from 0.06 s to about 0.19 s, and the
        // whole draw takes about 1.9 s.
        co_await pf::WaitSeconds{kDrawBaseDelay * float(i) / float(num) + kDrawMinDelay};
        CanvasAlphabetShop* s = shop.Get();
        if (!s) co_return;
        s->lastRandomButton = last.Get();
        s->curRandomButton = current.Get();
        s->SetMark(current.Get());
        Sound(SoundType::StoreItemClick);
    }
    CanvasAlphabetShop* s = shop.Get();
    ButtonData* won = current.Get();
    if (!s || !won) co_return;
    // Saves the win and clears isUnlockRandom, which makes the shop accept touches again.
    s->UnlockItem(won);
    Sound(SoundType::NewItemUnlock);
    Show(s->RaycastBlockPanel, false);
    AnalyticsManager::unlock_character(std::string(ToString(won->itemId)));
}

// The record must change before OnClickItemButton, which reads the state from it and equips the
// character if it is now Unlock. The draw flag is cleared last, so the shop counts as busy until
// the buttons are up to date.
void CanvasAlphabetShop::UnlockItem(ButtonData* button) {
    if (!gameData || !button) return;
    Catalogue::UnlockCharacter(*gameData, button->itemId);
    SaveNow();
    Style(button, ItemState::Unlock);
    OnClickItemButton(button);
    UpdateBuyButtonState();
    isUnlockRandom = false;
}

void CanvasAlphabetShop::OnCLickAdsUnlockButton() {
    Sound(SoundType::StoreClick);
    if (!curButtonData) return;
    // The character is fixed when the button is pressed, so touching another one before the ad
    // calls back does not change which is unlocked.
    const pf::Ref<ButtonData> target(curButtonData);
    const pf::Ref<CanvasAlphabetShop> self(this);
    AdCalls::ShowRewardedAd("UnlockAlpha " + std::string(ToString(curButtonData->itemId)), [self, target] {
        CanvasAlphabetShop* shop = self.Get();
        if (shop && target) shop->UnlockItem(target.Get());
    });
}

void CanvasAlphabetShop::OnclickSectionButton(int section) {
    // Setup would replace buttonDataList and clear isUnlockRandom in the middle of a draw.
    if (isUnlockRandom) return;
    Setup(section);
    SetupSectionButton(section);
}

void CanvasAlphabetShop::OnClickQuestionMarkButton() {
    Sound(SoundType::StoreClick);
    Show(tutorialPanel, true);
}

void CanvasAlphabetShop::OnCLickQuitTutorialPanel() {
    Sound(SoundType::StoreClick);
    Show(tutorialPanel, false);
}

// Each link wraps the one before it and passes on scenes that are not its own. After linking scene
// A and then B, leaving in A enters B's function, does not match, and goes on to A's. Linking a
// scene again puts the newer link first. With no match the result is false and the caller opens
// the main home screen.
void CanvasAlphabetShop::LinkMiniGameHome(Scene scene, UICanvasID home, std::function<void()> refresh) {
    // The old function is copied into other before the assignment replaces it, which keeps the
    // chain intact.
    exitToMiniGameHome = [scene, home, refresh = std::move(refresh), other = exitToMiniGameHome](Scene current) {
        if (current != scene) return other ? other(current) : false;
        if (refresh) refresh();
        if (UIManager* ui = UIManager::Ins()) ui->OpenUI(home);
        return true;
    };
}

void CanvasAlphabetShop::OnClickExitButton() {
    Sound(SoundType::StoreClick);
    if (AdCalls::InterAlphabetExit()) AdCalls::ShowInterstitial("Alphabet shop exit");
    const Scene scene = CurrentScene();
    // The main scene never asks the links. Elsewhere the main home screen opens only if no link
    // handled the scene.
    if (scene == Scene::Game || !exitToMiniGameHome || !exitToMiniGameHome(scene)) {
        if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::Home);
    }
    Close();
}

// Ignored during a draw, so a release cannot turn the page under the hopping mark. The clamp keeps
// curpage on a page that exists.
void CanvasAlphabetShop::Check() {
    if (isUnlockRandom || !scrollRect) return;
    const int pages = currentSection < int(sectionList.size()) ? sectionList[size_t(currentSection)].numOfPage : 1;
    curpage = std::clamp(SnapPage(scrollRect->NormalizedPosition().x, percent, curpage), 0, std::max(0, pages - 1));
}

void CanvasAlphabetShop::OnUpdate() {
    if (modelHolder) modelHolder->Follow();
    if (!scrollRect) return;
    // The release is handled before the slide, so the grid moves towards the new page in the same
    // frame. While the pointer is held the slide pauses and the drag has the scroller to itself.
    if (pf::Input::GetPointerUp()) Check();
    if (pf::Input::GetPointer()) return;
    const float target = percent * float(curpage);
    const float x = scrollRect->NormalizedPosition().x;
    // Covers a share of the remaining distance each frame: at 60 frames a second and speed 8 about
    // 13 percent. The cap at 1 prevents overshooting when a frame takes longer than 1/8 s.
    // Unscaled time keeps the grid moving while game time is stopped.
    const float t = std::clamp(pf::Time().unscaledDeltaTime * lerpSpeed, 0.f, 1.f);
    if (std::abs(target - x) > 1e-4f) scrollRect->SetNormalizedPosition(Vec2(x + (target - x) * t, 0.f));
}

// --- the layout -----------------------------------------------------------------------------------

namespace {

void LayHelp(CanvasAlphabetShop* shop, pf::Canvas* canvas);

// Makes one grid cell and wires its ButtonData. The text, glyph and colours stay neutral here,
// because Style fills them from the item's state when Setup runs.
ButtonData* CharacterButton(pf::RectTransform* page, CanvasAlphabetShop* shop) {
    pf::Button* b = ScreenKit::Button(page, "", Vec2(230.f, 260.f), pf::ui::kWhite, {});
    auto* data = b->Owner()->AddComponent<ButtonData>();
    data->rootObject = b->Owner();
    data->rectTransform = b->Rect();
    data->background = b->Owner()->GetComponent<pf::Image>();
    pf::Image* tile = pf::ui::MakePanel(b, "IconTile", Vec2(150.f, 200.f), pf::ui::kWhite, 30.f);
    PlaceCentre(tile->Rect(), Vec2(0.5f), Vec2(0.f, 12.f), Vec2(150.f, 200.f));
    // Lets touches on the tile reach the button behind it.
    tile->raycastTarget = false;
    data->iconRect = tile->Rect();
    data->icon = pf::ui::MakeIcon(tile, "", Vec2(0.f));
    // Stretched with a margin of 14, so the glyph follows the tile when Setup resizes it.
    data->icon->Rect()->Stretch(Vec4(14.f));
    data->icon->glyphOutline = 3.f;
    data->icon->glyphOutlineColor = pf::ui::kOutline;
    data->ballName = pf::ui::MakeText(b, "", Look(26.f), Vec2(220.f, 40.f));
    data->ballName->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 8.f), Vec2(220.f, 40.f));
    pf::GameObject* lock = LockIcon(b, 60.f, Vec4(0.95f, 0.95f, 1.f, 1.f));
    lock->GetComponent<pf::RectTransform>()->Place(Vec2(1.f, 1.f), Vec2(-8.f, -8.f), Vec2(60.f));
    data->lockIcon = lock;
    const pf::Ref<CanvasAlphabetShop> self(shop);
    // The shop is held by Ref, while data can be a plain pointer because it sits on the same
    // object as the button that owns this listener.
    b->onClick.AddListener([self, data] {
        if (CanvasAlphabetShop* s = self.Get(); s && !s->isUnlockRandom) s->OnClickItemButton(data);
    });
    return data;
}

}  // namespace

UICanvas* CanvasAlphabetShop::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasAlphabetShop", kScreenOrder + 5);
    auto* shop = canvas->Owner()->AddComponent<CanvasAlphabetShop>();
    Lay(shop, canvas, /*withHelp=*/true);
    return shop;
}

// Takes the shop as a parameter so that a variant can reuse the layout. The order of creation
// matters for what covers what: the help panel and the touch blocker come after all other widgets.
void CanvasAlphabetShop::Lay(CanvasAlphabetShop* shop, pf::Canvas* canvas, bool withHelp) {
    shop->canvas = canvas;
    shop->canvasRect = canvas->Rect();
    pf::Image* back = pf::ui::MakeImage(canvas, "Backdrop", Vec2(0.f), Vec4(0.45f, 0.36f, 0.8f, 1.f));
    back->Rect()->Stretch();
    Title(canvas, "RIDERS", -70.f, 96.f);
    pf::Button* exit = RoundButton(canvas, "\xE2\x97\x80", 130.f, kRed, {});  // ◀
    exit->Owner()->SetName("Exit");
    exit->Rect()->Place(Vec2(0.f, 1.f), Vec2(40.f, -55.f), Vec2(130.f));
    Bind(exit, shop, &CanvasAlphabetShop::OnClickExitButton);
    shop->exitButton = exit->Owner();
    if (withHelp) {
        pf::Button* help = RoundButton(canvas, "?", 110.f, pf::ui::kBlue, {});
        help->Owner()->SetName("Help");
        help->Rect()->Place(Vec2(1.f, 1.f), Vec2(-40.f, -65.f), Vec2(110.f));
        Bind(help, shop, &CanvasAlphabetShop::OnClickQuestionMarkButton);
    }

    // Money, under the title on the right.
    pf::Image* counter = pf::ui::MakePanel(canvas, "Money", Vec2(300.f, 90.f), Vec4(0.f, 0.f, 0.f, 0.3f), 45.f);
    counter->Rect()->Place(Vec2(1.f, 1.f), Vec2(-40.f, -200.f), Vec2(300.f, 90.f));
    counter->raycastTarget = false;
    pf::Image* coin = pf::ui::MakeImage(counter, "Coin", Vec2(70.f), pf::ui::kGold, pf::Shape2D::Circle);
    coin->Rect()->Place(Vec2(0.f, 0.5f), Vec2(14.f, 0.f), Vec2(70.f));
    coin->raycastTarget = false;
    pf::ui::MakeIcon(coin, "$", Vec2(44.f), Vec4(0.8f, 0.55f, 0.05f, 1.f));
    shop->moneyText = pf::ui::MakeText(counter, "0", Look(54.f, pf::ui::kWhite, pf::Align::MiddleRight), Vec2(200.f, 80.f));
    shop->moneyText->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-24.f, 0.f), Vec2(200.f, 80.f));

    // The model of the last touched character.
    pf::Image* stage = pf::ui::MakeImage(canvas, "ModelArea", Vec2(520.f), Vec4(1.f, 1.f, 1.f, 0.15f), pf::Shape2D::Circle);
    PlaceCentre(stage->Rect(), Vec2(0.5f, 1.f), Vec2(0.f, -420.f), Vec2(440.f));
    stage->raycastTarget = false;
    pf::GameObject* frame = pf::ui::MakeObject("ModelFrame", stage);
    shop->modelFrame = frame->GetComponent<pf::RectTransform>();
    PlaceCentre(shop->modelFrame, Vec2(0.5f), Vec2(0.f, -10.f), Vec2(400.f));
    pf::Button* adUnlock = ScreenKit::Button(canvas, "", Vec2(360.f, 100.f), kPurple, {});
    adUnlock->Owner()->SetName("AdsUnlock");
    PlaceCentre(adUnlock->Rect(), Vec2(0.5f, 1.f), Vec2(0.f, -675.f), Vec2(360.f, 100.f));
    pf::Image* adUnlockIcon = pf::ui::MakeIcon(adUnlock, "\xE2\x96\xB6", Vec2(50.f));  // ▶
    adUnlockIcon->Rect()->Place(Vec2(0.f, 0.5f), Vec2(30.f, 0.f), Vec2(50.f));
    CheckAdsReward::AddTo(adUnlock, adUnlockIcon);
    pf::Text* adText = pf::ui::MakeText(adUnlock, "UNLOCK", Look(50.f), Vec2(240.f, 80.f));
    adText->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-30.f, 0.f), Vec2(240.f, 80.f));
    Bind(adUnlock, shop, &CanvasAlphabetShop::OnCLickAdsUnlockButton);
    shop->adsUnlockButton = adUnlock->Owner();

    // Section tabs.
    const char* tabs[] = {"ABC", "\xE2\x98\x85 STARS"};  // ★
    for (int i = 0; i < 2; ++i) {
        pf::Button* tab = ScreenKit::Button(canvas, "", Vec2(300.f, 96.f), pf::ui::kWhite, {});
        tab->Owner()->SetName(std::string("Section") + std::to_string(i));
        PlaceCentre(tab->Rect(), Vec2(0.5f, 1.f), Vec2(i == 0 ? -170.f : 170.f, -790.f), Vec2(300.f, 96.f));
        pf::Text* label = pf::ui::MakeText(tab, tabs[i], Look(48.f));
        const pf::Ref<CanvasAlphabetShop> self(shop);
        // A lambda, since the handler needs the section number of its tab.
        tab->onClick.AddListener([self, i] {
            if (CanvasAlphabetShop* s = self.Get()) s->OnclickSectionButton(i);
        });
        shop->sectionButtonImage.push_back(tab->Owner()->GetComponent<pf::Image>());
        shop->sectionButtontext.push_back(label);
    }

    // The paged grid: one page per screen width, eight buttons a page.
    pf::ScrollView* view = pf::ui::MakeScrollView(canvas, "Pages", Vec2(kPageWidth, kPageHeight), true, false);
    PlaceCentre(view->Rect(), Vec2(0.5f, 1.f), Vec2(0.f, -1130.f), Vec2(kPageWidth, kPageHeight));
    // OnUpdate does the settling after a release; inertia would move the scroller against it.
    view->inertia = false;
    view->movement = pf::ScrollView::Movement::Clamped;
    shop->scrollRect = view;
    shop->contentRect = view->content.Get();
    struct SectionSpec {
        int first, count;
    } const specs[] = {{0, 26}, {26, 22}};
    for (const SectionSpec& spec : specs) {
        Section section;
        // Rounds up: 26 characters need 4 pages and 22 need 3.
        section.numOfPage = (spec.count + kPageSize - 1) / kPageSize;
        for (int p = 0; p < section.numOfPage; ++p) {
            pf::GameObject* pageRoot = pf::ui::MakeObject("Page", shop->contentRect);
            pf::RectTransform* pageRect = pageRoot->GetComponent<pf::RectTransform>();
            // Both sections start at x = 0 and overlap, which works because Setup shows the pages
            // of one section at a time.
            pageRect->Place(Vec2(0.f, 1.f), Vec2(kPageWidth * float(p), 0.f), Vec2(kPageWidth, kPageHeight));
            auto* grid = pageRoot->AddComponent<pf::GridLayout>();
            // Four columns of 230 with three gaps of 20 take 980 of the page's 1080.
            grid->cellSize = Vec2(230.f, 260.f);
            grid->spacing = Vec2(20.f);
            grid->constraint = pf::GridLayout::Constraint::FixedColumnCount;
            grid->constraintCount = 4;
            grid->childAlignment = pf::Align::MiddleCenter;
            Page page;
            page.root = pageRoot;
            for (int k = p * kPageSize; k < std::min(spec.count, (p + 1) * kPageSize); ++k) {
                ButtonData* data = CharacterButton(pageRect, shop);
                data->itemId = ItemId(spec.first + k);
                page.buttonDataList.push_back(data);
                // The flat list must stay in page order, because a button's page is worked out as
                // its index divided by kPageSize.
                section.buttonDataList.push_back(data);
                section.itemIdList.push_back(ItemId(spec.first + k));
                shop->totalButtonObjects.push_back(data->rootObject);
            }
            section.pageList.push_back(page);
        }
        shop->sectionList.push_back(std::move(section));
    }
    // Starts on the canvas, hidden, until SetMark moves it into a button. It takes no touches, so
    // the button it is placed in still gets them.
    pf::Image* mark = pf::ui::MakeImage(canvas, "SelectMark", Vec2(250.f, 280.f), pf::ui::kGold, pf::Shape2D::RoundedRect, 44.f);
    mark->raycastTarget = false;
    mark->Owner()->SetActive(false);
    shop->selectMark = mark->Rect();

    // Random unlock for money, or for an ad.
    pf::GameObject* cashGroup = pf::ui::MakeObject("CashGroup", canvas);
    PlaceCentre(cashGroup->GetComponent<pf::RectTransform>(), Vec2(0.5f, 1.f), Vec2(-250.f, -1500.f), Vec2(460.f, 150.f));
    // The group sits on a parent object, so UpdateBuyButtonState can switch the button through it
    // without touching the button itself.
    shop->canvasGroup1 = cashGroup->AddComponent<pf::CanvasGroup>();
    pf::Button* cash = ScreenKit::Button(cashGroup->GetComponent<pf::RectTransform>(), "", Vec2(460.f, 150.f), pf::ui::kGreen, {});
    cash->Owner()->SetName("RandomCash");
    Bind(cash, shop, &CanvasAlphabetShop::OnClickUnlockRandomCash);
    shop->unlockCashButtonText = pf::ui::MakeText(cash, "随机解锁500 $", Look(52.f));
    shop->cashButton = cash->Owner();
    pf::GameObject* adsGroup = pf::ui::MakeObject("AdsGroup", canvas);
    PlaceCentre(adsGroup->GetComponent<pf::RectTransform>(), Vec2(0.5f, 1.f), Vec2(250.f, -1500.f), Vec2(460.f, 150.f));
    shop->canvasGroup2 = adsGroup->AddComponent<pf::CanvasGroup>();
    pf::Button* ads = ScreenKit::Button(adsGroup->GetComponent<pf::RectTransform>(), "", Vec2(460.f, 150.f), kPurple, {});
    ads->Owner()->SetName("RandomAds");
    Bind(ads, shop, &CanvasAlphabetShop::OnClickUnlockRandomAds);
    // The ad group's own interactable (something left to win) and the helper's (a video ready)
    // both have to allow a touch.
    pf::Image* adsIcon = pf::ui::MakeIcon(ads, "\xE2\x96\xB6", Vec2(60.f));  // ▶
    adsIcon->Rect()->Place(Vec2(0.f, 0.5f), Vec2(36.f, 0.f), Vec2(60.f));
    CheckAdsReward::AddTo(ads, adsIcon);
    pf::Text* adsText = pf::ui::MakeText(ads, "RANDOM", Look(56.f), Vec2(320.f, 100.f));
    adsText->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-30.f, 0.f), Vec2(320.f, 100.f));
    shop->adsButton = ads->Owner();
    pf::Image* dot = pf::ui::MakeImage(cash, "Notify", Vec2(54.f), kRed, pf::Shape2D::Circle);
    dot->Rect()->Place(Vec2(1.f), Vec2(8.f, 8.f), Vec2(54.f));
    dot->raycastTarget = false;
    shop->AlphaNotify = dot->Owner();

    if (withHelp) LayHelp(shop, canvas);

    // Invisible, covering the whole screen and created last, so that while a draw shows it, it
    // lies over the exit button and the tabs as well.
    pf::Image* block = pf::ui::MakeImage(canvas, "RaycastBlockPanel", Vec2(0.f), Vec4(0.f));
    block->Rect()->Stretch();
    shop->RaycastBlockPanel = block->Owner();
    block->Owner()->SetActive(false);
}

namespace {

// The help panel: how riders are won, over a dimmer.
void LayHelp(CanvasAlphabetShop* shop, pf::Canvas* canvas) {
    const Popup tutorial = MakePopup(canvas, Vec2(860.f, 760.f));
    tutorial.panel->color = Vec4(0.22f, 0.3f, 0.5f, 1.f);
    // The dimmer and the panel are moved under one root so that a single show or hide covers both.
    // The dimmer goes in first, which keeps it behind the panel.
    pf::GameObject* tutorialRoot = pf::ui::MakeObject("Tutorial", canvas);
    tutorialRoot->GetComponent<pf::RectTransform>()->Stretch();
    tutorial.dim->GetTransform()->SetParent(tutorialRoot->GetTransform(), false);
    tutorial.panel->GetTransform()->SetParent(tutorialRoot->GetTransform(), false);
    Title(tutorial.panel, "HOW TO GET RIDERS", -80.f, 64.f);
    pf::Text* how = pf::ui::MakeText(tutorial.panel,
                                     "Random unlock wins one locked rider of this page.\nTouch an owned rider to ride it.",
                                     Look(44.f), Vec2(760.f, 360.f));
    how->SetWrap(true);
    PlaceCentre(how->Rect(), Vec2(0.5f), Vec2(0.f, 20.f), Vec2(760.f, 360.f));
    pf::Button* ok = ScreenKit::Button(tutorial.panel, "OK", Vec2(300.f, 120.f), pf::ui::kGreen, {}, 60.f);
    ok->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 60.f), Vec2(300.f, 120.f));
    Bind(ok, shop, &CanvasAlphabetShop::OnCLickQuitTutorialPanel);
    shop->tutorialPanel = tutorialRoot;
    tutorialRoot->SetActive(false);
}

}  // namespace
