#pragma once
// The Towerun scene as an editor would lay it out: its light and sky, the level manager with the
// finish platform and fireworks, the player controller with the rider on its starting ball, the
// sensor, trail and effects under it, and the camera manager with the follow and model cameras.
// Call after the scene's managers (the asset holder first).
struct TowerunContent;
class PlayerCon;

namespace TowerunRig {

// Points the asset holder at the levels and makes the level manager and the finish.
void BuildLevelSide(TowerunContent& content);
// The controller with the Towerun states and the rider, and the cameras.
PlayerCon* BuildPlayerSide();
// The scene switcher's InitTowerunMode builds the level through this hook.
void InstallLevelHook();

}  // namespace TowerunRig
