// The Snowbrawl scene (list position 4): the shared managers, then the arena with its characters,
// cameras and match managers. Like Towerun it holds no scene switcher of its own.
#include "scenes/SceneList.h"

#include "screens/CanvasAlphabetShop.h"
#include "screens/CanvasAlphabetShopSnowbrawl.h"
#include "screens/ScreenLinks.h"
#include "shell/GameHooks.h"
#include "shell/UIManager.h"
#include "snowbrawl/CanvasEndGameSnowbrawl.h"
#include "snowbrawl/CanvasEndGameSnowbrawl2.h"
#include "snowbrawl/CanvasGameplaySnowbrawl.h"
#include "snowbrawl/CanvasHomeSnowbrawl.h"
#include "snowbrawl/CanvasReviveSnowbrawl.h"
#include "snowbrawl/CanvasSelectMiniGame.h"
#include "snowbrawl/GameManagerSnowbrawl.h"
#include "snowbrawl/Player.h"
#include "snowbrawl/SnowbrawlArena.h"

namespace scenes {

void BuildSnowbrawl() { BuildSceneManagers(Scene::Snowbrawl); }

void InstallSnowbrawl(const SnowbrawlContent& content) {
    AddScreen(UICanvasID::HomeSnowbrawl, CanvasHomeSnowbrawl::Template);
    AddScreen(UICanvasID::GameplaySnowbrawl, CanvasGameplaySnowbrawl::Template);
    AddScreen(UICanvasID::EndGameSnowbrawl, CanvasEndGameSnowbrawl::Template);
    AddScreen(UICanvasID::ReviveSnowbrawl, CanvasReviveSnowbrawl::Template);
    AddScreen(UICanvasID::EndGameSnowbrawl2, CanvasEndGameSnowbrawl2::Template);
    AddScreen(UICanvasID::AlphabetShopSnowbrawl, CanvasAlphabetShopSnowbrawl::Template);
    // The select screen lives in the main scene; its home screen opens it by this id.
    AddScreen(UICanvasID::SelectMiniGame, CanvasSelectMiniGame::Template);
    GameHooks::changeSnowbrawlHuman = [] {
        if (GameManagerSnowbrawl* game = GameManagerSnowbrawl::Ins.Get(); game && game->player) game->player->ChangeHuman();
    };
    // The character shop opened from the Snowbrawl home goes back to it, with the fighter's rider
    // made again from the saved choice.
    static bool shopLinked = false;
    if (!shopLinked) {
        shopLinked = true;
        CanvasAlphabetShop::LinkMiniGameHome(Scene::Snowbrawl, UICanvasID::HomeSnowbrawl,
                                             [] { GameHooks::Call(GameHooks::changeSnowbrawlHuman); });
    }
    // The new-ball popup closing in this scene lets the reward screen count up (after whatever the
    // scenes linked before this one do with it).
    ScreenLinks::miniGamePopupClosed = [previous = ScreenLinks::miniGamePopupClosed] {
        if (previous) previous();
        UIManager* ui = UIManager::Ins();
        if (!ui || !ui->IsUICanvasOpened(UICanvasID::EndGameSnowbrawl2)) return;
        if (auto* end = ui->GetUICanvas<CanvasEndGameSnowbrawl2>(UICanvasID::EndGameSnowbrawl2)) end->IsPopup = false;
    };
    const SnowbrawlContent* arena = &content;
    Slots(Scene::Snowbrawl).extras = [arena] {
        BuildSnowbrawlArena(*arena);
        // The home screen here opens AlphabetShop as everywhere; this scene serves it with its
        // own variant of the shop.
        if (UIManager* ui = UIManager::Ins())
            ui->UICanvasReferenceDict[UICanvasID::AlphabetShop] = CanvasAlphabetShopSnowbrawl::Template;
    };
}

}  // namespace scenes
