// The builders and hooks the scenes use: each service finds its record through the asset holder,
// and the game manager's scene start reaches the music and the camera through the shell hooks.
#include "ShellSceneFixture.h"

#include "shell/AudioManager.h"
#include "shell/CameraCon.h"
#include "shell/EffectPool.h"
#include "shell/GameHooks.h"
#include "shell/ShellRig.h"

namespace {

using shelltest::ShellScene;
using shelltest::Shipped;

// The hooks are process-wide: put back what the test found.
struct HookGuard {
    // The member initialisers copy the hooks when the guard is constructed, so it must be declared
    // before anything replaces them.
    decltype(GameHooks::playMusic) playMusic = GameHooks::playMusic;
    decltype(GameHooks::resetCameraForHome) resetCamera = GameHooks::resetCameraForHome;
    decltype(GameHooks::changeBackground) changeBackground = GameHooks::changeBackground;
    // Runs on every way out of the test, including a failed assertion, so later tests do not call
    // hooks tied to this one's objects.
    ~HookGuard() {
        GameHooks::playMusic = playMusic;
        GameHooks::resetCameraForHome = resetCamera;
        GameHooks::changeBackground = changeBackground;
    }
};

class ShellRigTest : public ShellScene {};

TEST_F(ShellRigTest, BuildersPointTheHolderAtTheShellRecords) {
    pf::Transform* player = pf::GameObject::Create("PlayerCon")->GetTransform();
    AudioManager* audioManager = BuildAudioManager(Shipped());
    EffectPool* pool = BuildEffectPool(Shipped());
    CameraCon* rig = BuildCameraRig(Shipped(), player);
    // Addresses are compared, not contents: holder and services must share the one shipped record,
    // and an equal copy would fail.
    EXPECT_EQ(holder->audioClipSO, &Shipped().audio.record);
    EXPECT_EQ(holder->effectListSO, &Shipped().effectListSO);
    EXPECT_EQ(holder->cameraPosSO, &Shipped().cameraPosSO);
    EXPECT_EQ(audioManager->audioClipSO, holder->audioClipSO);
    EXPECT_EQ(pool->EffectDatas, &Shipped().effectListSO.effectDatas);
    EXPECT_EQ(rig->camPosSO, holder->cameraPosSO);
    EXPECT_EQ(pf::Camera::Main(), rig->cam);
    EXPECT_TRUE(rig->modelCam->overlay);
    // Only the overlay camera draws the screen-model layer. If the main camera saw it too, those
    // models would be drawn twice.
    EXPECT_FALSE(rig->cam->SeesLayer(kScreenModelLayer));
    EXPECT_TRUE(rig->modelCam->SeesLayer(kScreenModelLayer));
    EXPECT_EQ(audioManager->SoundAudioSource->bus, pf::AudioBus::Sfx);
    EXPECT_EQ(audioManager->MusicAudioSource->bus, pf::AudioBus::Music);
}

TEST_F(ShellRigTest, TheGameManagersHomeSetUpReachesTheMusicAndTheCamera) {
    HookGuard guard;
    InstallShellHooks();
    pf::Transform* player = pf::GameObject::Create("PlayerCon")->GetTransform();
    AudioManager* audioManager = BuildAudioManager(Shipped());
    CameraCon* rig = BuildCameraRig(Shipped(), player);
    // Gives the new components their first frame before the hooks call on them.
    backend.RunFrames(1);

    // Goes through the hook and not the audio manager, so it also shows that InstallShellHooks
    // connected the two.
    GameHooks::Call(GameHooks::playMusic, MusicType::Casual);
    EXPECT_TRUE(audioManager->MusicAudioSource->IsPlaying());

    // Moves the rig out of its home state first, with following on and a far range of 240, so the
    // checks after MainMenu cannot pass on values that never changed.
    rig->SetCamFollow(true);
    rig->SetCamFarRangeMax(240.f);
    Run(2.f);
    game->MainMenu();
    EXPECT_FALSE(rig->isFollow);
    EXPECT_EQ(rig->GetTransform()->Parent(), player);
    // The position is local, so it means the start pose only together with the parent check above.
    EXPECT_EQ(rig->GetTransform()->LocalPosition(), Shipped().cameraPosSO.Get(CameraPositionType::CamStartPos)->pos);
    EXPECT_FLOAT_EQ(rig->cam->farClip, CameraCon::kStartFarClip);
}

}  // namespace
