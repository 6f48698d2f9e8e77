// The Snowbrawl scene (list position 4). Like Towerun it holds no scene switcher of its own.
#include "scenes/SceneList.h"

namespace scenes {

void BuildSnowbrawl() { BuildSceneManagers(Scene::Snowbrawl); }

}  // namespace scenes
