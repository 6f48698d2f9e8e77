/*
 * Draws the balls as a grid of buttons styled by their saved BallState, and runs the unlock and
 * equip actions. Template builds the objects and fills buttonDataList and notiList in one loop, so
 * both lists share an order. On opening, Setup reads the record again and styles the buttons; the
 * equipped one is also selected as if tapped, which fills the model, the name and the action area.
 * A tap stores its button in curButtonData, and the unlock and equip handlers act on that, so they
 * do nothing to the record until a ball is selected.
 */
#include "screens/CanvasBallShop.h"

#include "base/EnumString.h"
#include "data/Catalogue.h"
#include "data/GameConfigSO.h"
#include "data/GameData.h"
#include "monetization/AdCalls.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "runner/PlayerCon.h"
#include "screens/ButtonData.h"
#include "screens/ScreenKit.h"
#include "screens/ScreenModel.h"
#include "screens/ShopModelSpinner.h"
#include "shell/UIManager.h"

#include <algorithm>

using namespace ScreenKit;
using pf::Vec2;
using pf::Vec4;

// Constructor and destructor are defined here because the header only forward-declares
// ScreenModel, and unique_ptr needs the complete type to delete it.
CanvasBallShop::CanvasBallShop() = default;
CanvasBallShop::~CanvasBallShop() = default;

// The first eight buttons are four columns of two and fit the view unscrolled, so they give 0; the
// last three of a longer list give 1. With 20 buttons, index 7 gives 0, index 10 gives 0.5, index
// 16 gives 0.8, and index 17 gives 1 because 20 - 17 is below 4. The first test wins in short
// lists: index 6 of 8 gives 0.
float CanvasBallShop::PageOf(int index, int count) {
    if (index <= 7) return 0.f;
    if (count - index < 4) return 1.f;
    return float(index) / float(count);
}

// A ball without an entry counts as HardLock, and so does every ball while there is no record.
BallState CanvasBallShop::StateOf(BallId id) const {
    const BallState* s = gameData ? gameData->ballState.Find(id) : nullptr;
    return s ? *s : BallState::HardLock;
}

// Linear search over the grid; null when no button carries the id, so the result must be checked.
ButtonData* CanvasBallShop::ButtonOf(BallId id) const {
    for (ButtonData* b : buttonDataList)
        if (b->ballId == id) return b;
    return nullptr;
}

void CanvasBallShop::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    Setup();
    // The flag pairs one assignment with one release in OnCloseCanvas, so a second opening without
    // a close does not assign the camera again.
    if (!assignedCam_) AssignModelCamera(canvas);
    assignedCam_ = true;
}

// The model is hidden but modelHolder is kept, so the next opening can reuse it.
void CanvasBallShop::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    if (modelHolder) modelHolder->Hide();
    if (assignedCam_) ReleaseModelCamera();
    assignedCam_ = false;
}

void CanvasBallShop::OnUpdate() {
    if (modelHolder) modelHolder->Follow();
}

void CanvasBallShop::Setup() {
    gameData = Record();
    // Must be cleared before the loop: the equipped button scrolls the grid into place only while
    // this is false.
    isFirstOpen = false;
    for (ButtonData* button : buttonDataList) {
        SetupItemButton(button);
        SetItemButtonText(button);
    }
    // The buttons above are styled even without a record, all as HardLock; the dots need its
    // notifyBall list.
    if (!gameData) return;
    for (int id : gameData->notifyBall)
        if (id >= 0 && id < int(notiList.size())) Show(notiList[size_t(id)], true);
}

// Changes looks only, not the record or the selection. The lock shows for HardLock alone; the
// other three states ask for the same icon look, so just the background lookup tells them apart.
void CanvasBallShop::Style(ButtonData* button, BallState state) {
    const GameConfigSO* config = Config();
    if (!config) return;
    if (button->background) button->background->color = config->BallButtonBackground(state).background;
    Show(button->lockIcon, state == BallState::HardLock);
    if (const IconLook* look = config->BallIcon(button->ballId, state != BallState::HardLock)) {
        button->icon->glyph = look->glyph;
        button->icon->color = look->color;
    }
}

void CanvasBallShop::SetupItemButton(ButtonData* button) {
    switch (StateOf(button->ballId)) {
        case BallState::HardLock: ItemHardLock(button); break;
        case BallState::Lock: ItemLock(button); break;
        case BallState::Unlock: ItemUnlock(button); break;
        case BallState::Equiped: ItemEquiped(button); break;
    }
}

void CanvasBallShop::ItemHardLock(ButtonData* button) { Style(button, BallState::HardLock); }
void CanvasBallShop::ItemLock(ButtonData* button) { Style(button, BallState::Lock); }
void CanvasBallShop::ItemUnlock(ButtonData* button) { Style(button, BallState::Unlock); }

// Besides the styling, this makes the ball the current selection through the normal tap path, so
// an opening shop already has a model, a name and the right action button.
void CanvasBallShop::ItemEquiped(ButtonData* button) {
    Style(button, BallState::Equiped);
    curEquipButtonData = button;
    SwitchPageToCurrentButton(button);
    OnClickBallButton(button);
}

void CanvasBallShop::SetItemButtonText(ButtonData* button) {
    if (button->ballName) button->ballName->SetText(EnumString::ToFormattedText(button->ballId));
}

// A true isFirstOpen means the scroll for this opening is already done; Setup clears it again.
// Later calls leave the grid where the player dragged it.
void CanvasBallShop::SwitchPageToCurrentButton(ButtonData* button) {
    if (isFirstOpen || !scrollRect) return;
    isFirstOpen = true;
    const auto it = std::find(buttonDataList.begin(), buttonDataList.end(), button);
    const int index = int(it - buttonDataList.begin());
    scrollRect->SetNormalizedPosition(Vec2(PageOf(index, int(buttonDataList.size())), 0.f));
}

void CanvasBallShop::OnClickBallButton(ButtonData* button) {
    if (!button) return;
    Sound(SoundType::StoreItemClick);
    curButtonData = button;
    if (gameData) {
        const bool isNew = std::find(gameData->notifyBall.begin(), gameData->notifyBall.end(), int(button->ballId)) !=
                           gameData->notifyBall.end();
        // A ball in the Lock state is left out on purpose: SetupButton still has to find it in
        // notifyBall to show the dot on the unlock button, and it forgets the ball afterwards.
        if (isNew && StateOf(button->ballId) != BallState::Lock) {
            Show(button->notify, false);
            ForgetNewBall(*gameData, button->ballId);
        }
    }
    if (quoteText) quoteText->SetText("");
    SetupButton(button);
    SetupModel(button);
    SetItemText(button);
}

// The three action objects share one place, and each belongs to a single state, so at most one is
// visible. A HardLock ball shows none of them.
void CanvasBallShop::SetupButton(ButtonData* button) {
    const BallState state = StateOf(button->ballId);
    Show(EquipedButton, state == BallState::Equiped);
    Show(EquipButton, state == BallState::Unlock);
    Show(UnlockButton, state == BallState::Lock);
    if (state == BallState::HardLock && quoteText) quoteText->SetText("");
    // The unlock dot is a child of the unlock button, so in the other states it is hidden along
    // with its parent and needs no update.
    if (state != BallState::Lock || !gameData) return;
    // A new available ball shows its dot on the unlock button, once.
    const bool isNew = std::find(gameData->notifyBall.begin(), gameData->notifyBall.end(), int(button->ballId)) !=
                       gameData->notifyBall.end();
    Show(unlockNotiGO, isNew);
    if (isNew) {
        Show(button->notify, false);
        ForgetNewBall(*gameData, button->ballId);
    }
}

void CanvasBallShop::SetupModel(ButtonData* button) {
    const GameConfigSO* config = Config();
    if (!config) return;
    // The holder is made at the first selection and reused for later balls.
    if (!modelHolder) modelHolder = std::make_unique<ScreenModel>("BallShopModel");
    modelHolder->Show(config->PlayerBallUITemplate(button->ballId), modelFrame);
    // Dragging turns whatever holder the spinner points at, so it is handed over again after each
    // Show.
    if (spinner) spinner->modelHolder = modelHolder->Holder();
}

void CanvasBallShop::SetItemText(ButtonData* button) {
    if (itemText) itemText->SetText(EnumString::ToFormattedText(button->ballId));
}

void CanvasBallShop::OnClickUnlockButton() {
    Sound(SoundType::NewItemUnlock);
    if (!curButtonData) return;
    const BallId id = curButtonData->ballId;
    // The ad can outlast this screen, so the callback keeps a checked reference and the ball's id
    // instead of raw pointers to the shop or its button.
    const pf::Ref<CanvasBallShop> self(this);
    AdCalls::ShowRewardedAd("解锁球 " + std::string(ToString(id)), [self, id] {
        GameData* data = Record();
        // The unlock is recorded and saved before the shop is looked up, so the ball is kept even
        // when the screen is gone. A refused unlock ends here without a save.
        if (!data || !Catalogue::UnlockBall(*data, id)) return;
        SaveNow();
        CanvasBallShop* shop = self.Get();
        if (!shop) return;
        if (ButtonData* button = shop->ButtonOf(id)) {
            shop->SetupItemButton(button);
            // Another ball may have been selected since the ad was requested, and
            // OnClickEquipButton equips whatever curButtonData holds, so the unlocked ball is put
            // back first.
            shop->curButtonData = button;
            shop->OnClickEquipButton();
        }
    });
}

void CanvasBallShop::OnClickEquipButton() {
    Sound(SoundType::SelectItem);
    if (!curButtonData || !gameData) return;
    // Remembered before the change, because curEquipButtonData is overwritten below and the old
    // button still has to lose its equipped look.
    ButtonData* previous = curEquipButtonData;
    if (!Catalogue::EquipBall(*gameData, curButtonData->ballId)) return;
    SaveNow();
    // Runs after EquipBall so that StateOf reads the old ball's new state. Equipping the same ball
    // again skips this.
    if (previous && previous != curButtonData) Style(previous, StateOf(previous->ballId));
    Style(curButtonData, BallState::Equiped);
    curEquipButtonData = curButtonData;
    SetupButton(curButtonData);
    // Makes a player that is present take on the new ball at once; without one, the saved record
    // is all that changes.
    if (PlayerCon* player = PlayerCon::Ins()) player->ResetModel();
}

void CanvasBallShop::OnCLickExitButton() {
    Sound(SoundType::StoreClick);
    // The interstitial gets no callback, so opening the home screen and closing the shop do not
    // depend on how the ad ends.
    if (AdCalls::InterBallExit()) AdCalls::ShowInterstitial("Ball shop exit");
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::Home);
    Close();
}

// --- the layout -----------------------------------------------------------------------------------

UICanvas* CanvasBallShop::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasBallShop", kScreenOrder + 5);
    auto* shop = canvas->Owner()->AddComponent<CanvasBallShop>();
    shop->canvas = canvas;
    pf::Image* back = pf::ui::MakeImage(canvas, "Backdrop", Vec2(0.f), Vec4(0.95f, 0.72f, 0.35f, 1.f));
    back->Rect()->Stretch();
    Title(canvas, "BALLS", -70.f, 96.f);
    pf::Button* exit = RoundButton(canvas, "\xE2\x97\x80", 130.f, kRed, {});  // ◀
    exit->Owner()->SetName("Exit");
    exit->Rect()->Place(Vec2(0.f, 1.f), Vec2(40.f, -55.f), Vec2(130.f));
    Bind(exit, shop, &CanvasBallShop::OnCLickExitButton);
    shop->exitButton = exit->Owner();

    // The model, spun by dragging over its area.
    pf::Image* stage = pf::ui::MakeImage(canvas, "ModelArea", Vec2(900.f, 540.f), Vec4(1.f, 1.f, 1.f, 0.18f), pf::Shape2D::Circle);
    stage->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -200.f), Vec2(900.f, 540.f));
    shop->spinner = stage->Owner()->AddComponent<ShopModelSpinner>();
    pf::GameObject* frame = pf::ui::MakeObject("ModelFrame", stage);
    shop->modelFrame = frame->GetComponent<pf::RectTransform>();
    PlaceCentre(shop->modelFrame, Vec2(0.5f), Vec2(0.f), Vec2(400.f));
    shop->itemText = pf::ui::MakeText(canvas, "", Look(76.f), Vec2(900.f, 110.f));
    shop->itemText->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -745.f), Vec2(900.f, 110.f));
    shop->quoteText = pf::ui::MakeText(canvas, "", Look(44.f), Vec2(900.f, 70.f));
    shop->quoteText->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -840.f), Vec2(900.f, 50.f));

    // The action: unlock (ad), equip, or the equipped marker, in one place.
    const Vec2 actionSize(520.f, 150.f);
    pf::Button* unlock = AdButton(canvas, "UNLOCK", actionSize, kPurple, 64.f);
    unlock->Owner()->SetName("Unlock");
    unlock->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -890.f), actionSize);
    Bind(unlock, shop, &CanvasBallShop::OnClickUnlockButton);
    shop->UnlockButton = unlock->Owner();
    pf::Image* dot = pf::ui::MakeImage(unlock, "Notify", Vec2(54.f), kRed, pf::Shape2D::Circle);
    dot->Rect()->Place(Vec2(1.f), Vec2(10.f, 10.f), Vec2(54.f));
    // The dot must not take touches, or its corner of the unlock button would stop responding.
    dot->raycastTarget = false;
    shop->unlockNotiGO = dot->Owner();
    pf::Button* equip = ScreenKit::Button(canvas, "EQUIP", actionSize, pf::ui::kGreen, {}, 64.f);
    equip->Owner()->SetName("Equip");
    equip->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -890.f), actionSize);
    Bind(equip, shop, &CanvasBallShop::OnClickEquipButton);
    shop->EquipButton = equip->Owner();
    pf::Image* equipped = pf::ui::MakePanel(canvas, "Equiped", actionSize, kGrey, 40.f);
    equipped->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -890.f), actionSize);
    pf::ui::MakeText(equipped, "EQUIPPED", Look(60.f));
    shop->EquipedButton = equipped->Owner();

    // The grid: two rows, scrolled sideways, one button per ball.
    pf::ScrollView* view = pf::ui::MakeScrollView(canvas, "Grid", Vec2(1040.f, 580.f), true, false);
    view->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 270.f), Vec2(1040.f, 580.f));
    view->movement = pf::ScrollView::Movement::Clamped;
    shop->scrollRect = view;
    pf::RectTransform* content = view->content.Get();
    auto* grid = content->Owner()->AddComponent<pf::GridLayout>();
    grid->cellSize = Vec2(240.f, 260.f);
    grid->spacing = Vec2(16.f);
    grid->padding = {16.f, 16.f, 16.f, 16.f};
    // Columns are filled first, so indexes 0 and 1 form the first column and 2 and 3 the second.
    // List order therefore follows the sideways scroll, which PageOf needs.
    grid->startAxis = pf::GridLayout::Axis::Vertical;
    grid->constraint = pf::GridLayout::Constraint::FixedRowCount;
    grid->constraintCount = 2;
    grid->fitWidth = true;
    for (const auto& e : EnumEntries<BallId>()) {
        pf::Button* b = ScreenKit::Button(content, "", Vec2(240.f, 260.f), pf::ui::kWhite, {});
        b->Owner()->SetName(std::string(e.name));
        auto* data = b->Owner()->AddComponent<ButtonData>();
        data->rootObject = b->Owner();
        data->rectTransform = b->Rect();
        data->ballId = e.value;
        data->background = b->Owner()->GetComponent<pf::Image>();
        data->icon = pf::ui::MakeIcon(b, "", Vec2(150.f));
        data->icon->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -25.f), Vec2(150.f));
        data->icon->glyphOutline = 3.f;
        data->icon->glyphOutlineColor = pf::ui::kOutline;
        data->iconRect = data->icon->Rect();
        data->ballName = pf::ui::MakeText(b, "", Look(30.f), Vec2(230.f, 50.f));
        data->ballName->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 22.f), Vec2(230.f, 50.f));
        pf::GameObject* lock = LockIcon(b, 64.f, Vec4(0.95f, 0.95f, 1.f, 1.f));
        lock->GetComponent<pf::RectTransform>()->Place(Vec2(1.f, 1.f), Vec2(-12.f, -12.f), Vec2(64.f));
        data->lockIcon = lock;
        pf::Image* noti = pf::ui::MakeImage(b, "Notify", Vec2(48.f), kRed, pf::Shape2D::Circle);
        noti->Rect()->Place(Vec2(0.f, 1.f), Vec2(8.f, -8.f), Vec2(48.f));
        noti->raycastTarget = false;
        // Dots start hidden; Setup turns on those listed in notifyBall.
        noti->Owner()->SetActive(false);
        data->notify = noti->Owner();
        shop->notiList.push_back(noti->Owner());
        const pf::Ref<CanvasBallShop> self(shop);
        // The button data is used only after the shop is found to be alive.
        b->onClick.AddListener([self, data] {
            if (CanvasBallShop* s = self.Get()) s->OnClickBallButton(data);
        });
        shop->buttonDataList.push_back(data);
    }
    return shop;
}
