// The main mode's screens as the scenes' screen list holds them, and where they reach the
// ending builders (both sit on the floor below the scenes).
#include "scenes/MainScreens.h"

#include "endings/BreakBlockBuilder.h"
#include "scenes/SceneList.h"
#include "screens/CanvasAlphabetShop.h"
#include "screens/CanvasBallShop.h"
#include "screens/CanvasEndGame.h"
#include "screens/CanvasGameplay.h"
#include "screens/CanvasHome.h"
#include "screens/CanvasHomeUnlock.h"
#include "screens/CanvasLevelGift.h"
#include "screens/CanvasLose.h"
#include "screens/CanvasPopup.h"
#include "screens/CanvasPopupAlphabet.h"
#include "screens/CanvasSetting.h"
#include "screens/CanvasUpgradePopup.h"
#include "screens/ScreenLinks.h"

namespace scenes {

// Fills the shared list with the main mode's screens and points two ScreenLinks hooks at the
// ending builder. The templates are handed over as functions, so no canvas is built here.
// AddScreen replaces an entry with the same id, so a second call leaves no duplicates.
void AddMainScreens() {
    AddScreen(UICanvasID::GamePlay, CanvasGameplay::Template);
    AddScreen(UICanvasID::Home, CanvasHome::Template);
    AddScreen(UICanvasID::Setting, CanvasSetting::Template);
    AddScreen(UICanvasID::EndGame, CanvasEndGame::Template);
    AddScreen(UICanvasID::Lose, CanvasLose::Template);
    AddScreen(UICanvasID::HomeUnlock, CanvasHomeUnlock::Template);
    AddScreen(UICanvasID::Popup, CanvasPopup::Template);
    AddScreen(UICanvasID::BallShop, CanvasBallShop::Template);
    AddScreen(UICanvasID::AlphabetShop, CanvasAlphabetShop::Template);
    AddScreen(UICanvasID::UpgradePopup, CanvasUpgradePopup::Template);
    AddScreen(UICanvasID::PopupAlpha, CanvasPopupAlphabet::Template);
    AddScreen(UICanvasID::LevelGift, CanvasLevelGift::Template);

    // The builder is looked up when the hook runs, not here, so the hook follows whichever builder
    // exists then and does nothing without one.
    ScreenLinks::retrieveBlock = [] {
        if (BreakBlockBuilder* builder = BreakBlockBuilder::Ins()) builder->RetrieveBlock();
    };
    // The ending object can be missing even when a builder exists, so both are checked before it
    // is switched.
    ScreenLinks::showEndingObjects = [](bool shown) {
        BreakBlockBuilder* builder = BreakBlockBuilder::Ins();
        if (builder && builder->newENdingObject) builder->newENdingObject->SetActive(shown);
    };
}

}  // namespace scenes
