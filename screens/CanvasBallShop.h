#pragma once
// The ball shop (UICanvasID BallShop): every ball as a button in a sideways scrolling grid, the
// selected ball as a model to spin with a drag, and its action: unlock an available ball with a
// rewarded ad (it is equipped at once), equip an owned one, or the equipped marker. Balls cost no
// money: they become available through the end-of-level progress.
#include "base/Enums.h"
#include "shell/UICanvas.h"

#include <memory>
#include <vector>

namespace pf {
class Canvas;
class RectTransform;
class ScrollView;
class Text;
}  // namespace pf
class ButtonData;
class ScreenModel;
class ShopModelSpinner;
struct GameData;

class CanvasBallShop : public UICanvas {
public:
    pf::RectTransform* modelFrame = nullptr;   // where the model shows
    std::unique_ptr<ScreenModel> modelHolder;
    ShopModelSpinner* spinner = nullptr;
    pf::Text* itemText = nullptr;
    pf::Text* quoteText = nullptr;
    pf::ScrollView* scrollRect = nullptr;
    pf::GameObject* EquipedButton = nullptr;
    pf::GameObject* EquipButton = nullptr;
    pf::GameObject* UnlockButton = nullptr;
    pf::GameObject* exitButton = nullptr;
    std::vector<ButtonData*> buttonDataList;   // grid order
    ButtonData* curButtonData = nullptr;
    ButtonData* curEquipButtonData = nullptr;
    GameData* gameData = nullptr;
    std::vector<pf::GameObject*> notiList;     // the "new" dot of each BallId
    pf::GameObject* unlockNotiGO = nullptr;
    pf::Canvas* canvas = nullptr;
    bool isFirstOpen = false;

    CanvasBallShop();
    ~CanvasBallShop() override;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;

    void OnClickBallButton(ButtonData* button);
    void OnClickEquipButton();
    void OnClickUnlockButton();
    void OnCLickExitButton();

    void Setup();
    void SetupItemButton(ButtonData* button);
    void SetItemButtonText(ButtonData* button);
    void SetupButton(ButtonData* button);
    void SetupModel(ButtonData* button);
    void SetItemText(ButtonData* button);
    void SwitchPageToCurrentButton(ButtonData* button);
    void ItemHardLock(ButtonData* button);
    void ItemLock(ButtonData* button);
    void ItemUnlock(ButtonData* button);
    void ItemEquiped(ButtonData* button);

    ButtonData* ButtonOf(BallId id) const;
    // The scroll place that shows the button at `index` of `count` buttons.
    static float PageOf(int index, int count);

    static UICanvas* Template();

protected:
    void OnUpdate() override;

private:
    BallState StateOf(BallId id) const;
    void Style(ButtonData* button, BallState state);
    bool assignedCam_ = false;
};
