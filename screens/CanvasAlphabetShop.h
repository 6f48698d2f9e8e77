#pragma once
// The character shop (UICanvasID AlphabetShop), shared by the three scenes: the riders in
// sections of paged grids of eight. A random character of the current page is won for money or
// a rewarded ad, shown as a mark hopping between the locked buttons with growing pauses until it
// stops on the winner; touching an owned character equips it at once. Leaving returns to the
// current scene's home screen.
#include "base/Enums.h"
#include "platform/core/Routine.h"
#include "shell/UICanvas.h"

#include <functional>
#include <memory>
#include <vector>

namespace pf {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollView;
class Text;
}  // namespace pf
class ButtonData;
class ScreenModel;
struct GameData;

class CanvasAlphabetShop : public UICanvas {
public:
    static constexpr int kPageSize = 8;
    static constexpr int kDrawExtraSteps = 10;
    static constexpr float kDrawBaseDelay = 0.14f;
    static constexpr float kDrawMinDelay = 0.06f;

    struct Page {
        std::vector<ButtonData*> buttonDataList;
        pf::GameObject* root = nullptr;
    };
    struct Section {
        int numOfPage = 1;
        std::vector<ButtonData*> buttonDataList;
        std::vector<Page> pageList;
        std::vector<ItemId> itemIdList;
    };

    pf::RectTransform* modelFrame = nullptr;
    std::unique_ptr<ScreenModel> modelHolder;
    pf::ScrollView* scrollRect = nullptr;
    pf::RectTransform* canvasRect = nullptr;
    pf::RectTransform* contentRect = nullptr;
    pf::RectTransform* selectMark = nullptr;
    pf::Text* unlockCashButtonText = nullptr;
    pf::Text* moneyText = nullptr;
    std::vector<ButtonData*> buttonDataList;  // the current section's
    std::vector<Page> pageList;
    pf::GameObject* RaycastBlockPanel = nullptr;
    float percent = 1.f;
    float lerpSpeed = 8.f;
    int curpage = 0;
    bool isUnlockRandom = false;
    ButtonData* curRandomButton = nullptr;
    ButtonData* lastRandomButton = nullptr;
    GameData* gameData = nullptr;
    ButtonData* curButtonData = nullptr;
    ButtonData* curSelectButtonData = nullptr;
    pf::CanvasGroup* canvasGroup1 = nullptr;  // the money unlock
    pf::CanvasGroup* canvasGroup2 = nullptr;  // the ad unlock
    pf::GameObject* cashButton = nullptr;
    pf::GameObject* adsButton = nullptr;
    std::vector<Section> sectionList;
    std::vector<pf::GameObject*> totalButtonObjects;
    std::vector<pf::Image*> sectionButtonImage;
    std::vector<pf::Text*> sectionButtontext;
    pf::Vec4 selectColor{1.f}, unselectColor{0.75f, 0.78f, 0.85f, 1.f};
    pf::Vec4 sectionSelectedSprite{1.f, 0.6f, 0.18f, 1.f}, sectionUnselectSprite{0.3f, 0.34f, 0.45f, 1.f};
    pf::GameObject* AlphaNotify = nullptr;
    pf::Vec2 iconSize{202.f, 274.f};          // iconWidth, iconHeight
    pf::GameObject* adsUnlockButton = nullptr;
    pf::GameObject* tutorialPanel = nullptr;
    pf::GameObject* exitButton = nullptr;
    pf::Canvas* canvas = nullptr;
    int currentSection = 0;

    CanvasAlphabetShop();
    ~CanvasAlphabetShop() override;

    void OnOpenCanvas() override;
    void OnCloseCanvas() override;

    void OnClickItemButton(ButtonData* button);
    void OnClickUnlockRandomCash();
    void OnClickUnlockRandomAds();
    void OnCLickAdsUnlockButton();
    void OnclickSectionButton(int section);
    void OnClickQuestionMarkButton();
    void OnCLickQuitTutorialPanel();
    void OnClickExitButton();

    void Setup(int section);
    void SetupSectionButton(int section);
    int GetCurrentSection() const;
    void UnlockRandom();
    void UnlockItem(ButtonData* button);
    void ChangeToNextPage(int index);
    void SwitchPageToCurrentButton(ButtonData* button);
    void UpdateBuyButtonState();
    bool CheckUnlockable() const;
    void CheckEquip(ButtonData* button);
    void ChangeModel(ButtonData* button);
    void SetMark(ButtonData* button);
    void UpdateMoneyText();
    void ItemLock(ButtonData* button);
    void ItemUnlock(ButtonData* button);
    void ItemEquiped(ButtonData* button);
    void ItemHardLock(ButtonData* button);
    void DisableAllButton();
    void SetupAdsButton();
    void Check();

    // The page the scroller settles on after a release at `position` (0..1), from page `current`
    // of pages `percent` apart.
    static int SnapPage(float position, float percent, int current);
    // The section of a character: letters 0, the others 1 (2 beyond).
    static int SectionOf(ItemId id);

    // What leaving does in the mini-game scenes (their home screen, their rider's refresh); the
    // mini-games fill it in. The main scene opens its home screen.
    static inline std::function<bool(Scene scene)> exitToMiniGameHome;
    // Equipping rebuilds the player's models (not in Snowbrawl, whose player refreshes itself).
    static inline std::function<void()> onEquipInMiniGame;
    // Links a mini-game scene once: leaving the shop there runs `refresh` (the scene's rider again)
    // and opens `home`; the links of the other scenes stay as they were.
    static void LinkMiniGameHome(Scene scene, UICanvasID home, std::function<void()> refresh);

    static UICanvas* Template();

protected:
    void OnUpdate() override;
    // The opening both shops share: the equipped character's section, its tab, the model camera.
    void OpenShop();
    // After a touch, before the equip: what a variant shows of the touched character.
    virtual void ShowItemText(const ButtonData* /*button*/) {}
    // Equipping rebuilds the current scene's player models (none in Snowbrawl).
    virtual void RebuildPlayer();
    // The shop's layout on `canvas`, with the help button and panel or without them.
    static void Lay(CanvasAlphabetShop* shop, pf::Canvas* canvas, bool withHelp);

private:
    ItemState StateOf(const ButtonData* button) const;
    void Style(ButtonData* button, ItemState state);
    int IndexOf(const ButtonData* button) const;
    std::vector<ButtonData*> LockedOnPage(int page) const;
    static pf::Routine ie_RandomMark(pf::Ref<CanvasAlphabetShop> shop, std::vector<pf::Ref<ButtonData>> list, int num);
    bool assignedCam_ = false;
};
