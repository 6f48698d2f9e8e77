// The Towerun scene (list position 3). It holds no scene switcher: a newcomer would replace the
// one whose load routine is bringing this scene in.
#include "scenes/SceneList.h"

namespace scenes {

void BuildTowerun() { BuildSceneManagers(Scene::Towerun); }

}  // namespace scenes
