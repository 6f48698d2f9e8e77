#pragma once
// How the main scene gets its endings: the configuration's ending templates, the level manager's
// ending builders (through the runner's links), the scene objects of the two builders, and the
// player controller's bonus state. Other modes that reuse the endings call the same.
class GameConfigSO;
class PlayerCon;

namespace EndingRig {

// Once per program: fills the configuration's empty ending templates and points the level
// manager's ending links at the builders of whatever scene is live.
void Install(GameConfigSO& config);
// The scene's wall builder, NewEnding and payout labels (after the level manager).
void BuildSceneObjects();
// The controller's third state.
void InstallBonusState(PlayerCon& player);

}  // namespace EndingRig
