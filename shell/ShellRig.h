#pragma once
// The shell's scene objects as an editor would lay them out: the audio service with its two
// players, the effect pool and the camera rig with both cameras. A playable scene calls these after
// its asset holder exists (the services copy their records from it when created); each builder
// points the holder at the shell record it needs when the holder has none yet.
#include "shell/ShellContent.h"

namespace pf {
class Transform;
}
class AudioManager;
class CameraCon;
class EffectPool;

// Layer of the models drawn inside screens (shop previews): only the model camera sees it.
constexpr int kScreenModelLayer = 5;

// Every playable scene.
AudioManager* BuildAudioManager(ShellContent& content);
// The main scene.
EffectPool* BuildEffectPool(ShellContent& content);
CameraCon* BuildCameraRig(ShellContent& content, pf::Transform* player);
// Hands a rig built before the player to the player's transform: the rig goes under it with its
// start pose kept as the pose relative to the player, as if it had been built there.
void AttachCameraRig(CameraCon& rig, pf::Transform* player);

// Fills the shell's GameHooks (music at scene start, the camera's home reset and background) with
// calls on the scene's current AudioManager and CameraCon. Once at start-up.
void InstallShellHooks();
