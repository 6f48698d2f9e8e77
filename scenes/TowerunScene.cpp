// The Towerun scene (list position 3). It holds no scene switcher: a newcomer would replace the
// one whose load routine is bringing this scene in. Its level, rider and cameras come from the
// scene's slots (GameSystems); the mode starts through the switcher's InitTowerunMode.
#include "scenes/SceneList.h"

#include "screens/CanvasAlphabetShop.h"
#include "screens/ScreenLinks.h"
#include "shell/UIManager.h"
#include "towerun/CanvasEndGameTowerun.h"
#include "towerun/CanvasGameplayTowerun.h"
#include "towerun/CanvasHomeTowerun.h"
#include "towerun/CanvasLoseTowerun.h"
#include "towerun/Towerun.h"
#include "towerun/TowerunContent.h"
#include "towerun/TowerunRig.h"

namespace scenes {

void BuildTowerun() { BuildSceneManagers(Scene::Towerun); }

void FillTowerunSlots(TowerunContent& content) {
    AddScreen(UICanvasID::HomeTowerun, CanvasHomeTowerun::Template);
    AddScreen(UICanvasID::GameplayTowerun, CanvasGameplayTowerun::Template);
    AddScreen(UICanvasID::EndGameTowerun, CanvasEndGameTowerun::Template);
    AddScreen(UICanvasID::LoseTowerun, CanvasLoseTowerun::Template);
    TowerunRig::InstallLevelHook();
    // The new-ball popup closing in this scene lets the end screen count its reward up.
    ScreenLinks::miniGamePopupClosed = [] {
        UIManager* ui = UIManager::Ins();
        if (!ui || !ui->IsUICanvasOpened(UICanvasID::EndGameTowerun)) return;
        if (auto* end = ui->GetUICanvas<CanvasEndGameTowerun>(UICanvasID::EndGameTowerun)) end->IsPopup = false;
    };
    // The character shop opened from the Towerun home: equipping and leaving rebuild the rider's
    // character, and leaving goes back to the Towerun home. Other scenes keep what they set.
    static bool shopLinked = false;
    if (!shopLinked) {
        shopLinked = true;
        CanvasAlphabetShop::LinkMiniGameHome(Scene::Towerun, UICanvasID::HomeTowerun, [] {
            if (Towerun* rider = Towerun::Instance.Get()) rider->ChangeHuman();
        });
        auto otherEquip = CanvasAlphabetShop::onEquipInMiniGame;
        CanvasAlphabetShop::onEquipInMiniGame = [otherEquip] {
            if (Towerun* rider = Towerun::Instance.Get()) rider->ChangeHuman();
            else if (otherEquip) otherEquip();
        };
    }
    SceneSlots& slots = Slots(Scene::Towerun);
    slots.levelManager = [&content] { TowerunRig::BuildLevelSide(content); };
    slots.playerCon = [] { TowerunRig::BuildPlayerSide(); };
}

}  // namespace scenes
