#pragma once
// The main scene's level manager: builds the current level's map when the scene starts, decides
// which ending the level gets and has the ending's objects built, counts the blocks broken in the
// break-block ending and turns them into money, and chooses the map of the next level.
#include "base/Enums.h"
#include "base/SingleTons.h"

#include <functional>
#include <vector>

class BreakBlockBuilder;
class MapInstance;
class UICanvas;
struct GameData;
struct LevelStorageSO;

class LevelManager : public SingleTons<LevelManager> {
public:
    static constexpr int kBaseBreakBlockRows = 15;
    static constexpr int kMapsKeepingTheirEnding = 3;  // map indices 0, 1, 2

    pf::Transform* transform = nullptr;          // parent of the created map; own transform when unset
    LevelStorageSO* levelStorage = nullptr;      // from the asset holder when created, unless set
    BreakBlockBuilder* breakBlockBuilder = nullptr;
    MapInstance* CurMap = nullptr;               // the created map; null before LoadMap and after UnloadMap
    int EarnedMoney = 0;                         // money of the finished level
    int breakBlockDestroyed = 0;                 // blocks counted in this level (3 per tall block)
    int level = 0;                               // the map index of the current map
    std::vector<int> candidate;                  // scratch list of RandomNum
    pf::Ref<UICanvas> canvasGameplay;            // the HUD, looked up on first need

    // The HUD's provisional money figure (CanvasGameplay.UpdateFakeMoneyText); the HUD fills it in
    // when it is created. Unset, the figure is skipped.
    static inline std::function<void(UICanvas* gamePlay, int amount)> updateFakeMoneyText;

    // Builds the saved current map under this node, then its ending (NormalModeEnding).
    void LoadMap();
    // Bezier maps create their placed objects; maps from index 3 on draw their ending kind; the
    // ending's objects are built for the kind.
    void NormalModeEnding();
    // The map index for the saved level: the level itself while it is inside the list, else a
    // random pick after the current map (RandomNum).
    int GetLevel();
    // One of the maps after the current one in the list (wrapping round), never map 0 or 1.
    // With no such map in the window (lists of fewer than 12 maps), the first map after the
    // current one with index 2 or more is taken, and a warning names the list's size; with fewer
    // than 3 maps, simply the next map.
    int RandomNum();
    // Saved rowIncreament + 15.
    int CalculateBreakBlockRow() const;
    // The ball reached the end of the ending: the next break-block wall gets one row more.
    void BallReachEndStageHandle();
    // Counts `count` broken blocks and shows their money on the HUD.
    void AddBreakBlock(int count);
    // Break-block ending only: EarnedMoney = blocks × (income level + 2); the count is cleared.
    void UpdateMoney();
    // Destroys the current map (and the pieces it placed at the scene root) and returns the wall's
    // blocks to their pool.
    void UnloadMap();
    void ReloadMap();

    // The money `blocks` broken blocks are worth at income level `incomeMoneyValue`.
    static int BreakBlockMoney(int blocks, int incomeMoneyValue);

protected:
    void OnCreate() override;

private:
    static GameData& Data();
    int MapCount() const;
    void ShowFakeMoney(int amount);
};
