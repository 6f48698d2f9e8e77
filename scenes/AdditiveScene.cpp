// The service scene (list position 2), loaded beside the boot screen: the persistent services
// that live for the whole run. Each keeps itself alive across scene loads.
#include "scenes/SceneList.h"

#include "monetization/ServiceObjects.h"
#include "platform/core/GameObject.h"
#include "shell/GCCollecter.h"
#include "shell/MiniGameManager.h"

namespace scenes {

void BuildServices() {
    pf::GameObject::Create("MiniGameManager")->AddComponent<MiniGameManager>();
    pf::GameObject::Create("GCCollecter")->AddComponent<GCCollecter>();
    // The ad facade must exist once the boot bar is full.
    BuildAdServices();
}

}  // namespace scenes
