/*
 * Builds the audio, effect and camera services in code and connects them to the shell's content.
 * Each builder first offers its record to the AssetHolder, then creates the service inside a build
 * scope, so the record is in place before the service's creation hook looks for it. The hooks
 * installed at the end let other code reach the audio and camera services without holding pointers
 * to them.
 */
#include "shell/ShellRig.h"

#include "data/AssetHolder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "shell/AudioManager.h"
#include "shell/CameraCon.h"
#include "shell/EffectPool.h"
#include "shell/GameHooks.h"

#include <string>

namespace {

constexpr float kMainFieldOfView = 60.f;
constexpr float kModelFieldOfView = 30.f;  // narrow: previews read as objects, not scenes
constexpr int kModelCameraDepth = 10;

// The holder made by the scene; the record goes in when the slot is still empty.
template <class Record>
void Provide(Record* AssetHolder::*slot, Record& record, const char* service) {
    AssetHolder* holder = AssetHolder::Ins();
    if (!holder) {
        // Only logs: the calling builder carries on and still returns its service.
        pf::Log::Error(std::string(service) + ": build the AssetHolder first");
        return;
    }
    // A record already in the slot wins, so a scene can supply its own before calling the builder.
    if (!(holder->*slot)) holder->*slot = &record;
}

pf::AudioSource* MakeSource(const char* name, pf::Transform* parent, pf::AudioBus bus) {
    pf::GameObject* go = pf::GameObject::Create(name, parent);
    auto* source = go->AddComponent<pf::AudioSource>();
    source->bus = bus;
    return source;
}

}  // namespace

AudioManager* BuildAudioManager(ShellContent& content) {
    Provide(&AssetHolder::audioClipSO, content.audio.record, "AudioManager");
    // Creation hooks wait while a build scope is open, so the clip library and both sources are
    // set by the time the manager's hook runs.
    pf::BuildScope build;
    pf::GameObject* go = pf::GameObject::Create("AudioManager");
    auto* manager = go->AddComponent<AudioManager>();
    manager->clipLibrary = &content.audio;
    manager->SoundAudioSource = MakeSource("SoundAudioSource", go->GetTransform(), pf::AudioBus::Sfx);
    pf::AudioSource* music = MakeSource("MusicAudioSource", go->GetTransform(), pf::AudioBus::Music);
    music->loop = true;
    music->playOnEnable = true;  // switching music back on in the settings resumes it
    manager->MusicAudioSource = music;
    return manager;
}

EffectPool* BuildEffectPool(ShellContent& content) {
    Provide(&AssetHolder::effectListSO, content.effectListSO, "EffectPool");
    pf::BuildScope build;
    return pf::GameObject::Create("EffectPool")->AddComponent<EffectPool>();
}

// A rig built before its player exists is handed over later through AttachCameraRig.
CameraCon* BuildCameraRig(ShellContent& content, pf::Transform* player) {
    Provide(&AssetHolder::cameraPosSO, content.cameraPosSO, "CameraCon");
    pf::BuildScope build;
    pf::GameObject* rigObject = pf::GameObject::Create("CameraCon", player);
    auto* rig = rigObject->AddComponent<CameraCon>();
    rig->PlayerTrans = player;
    // Without a start pose in the table the rig simply stays at its default local pose.
    if (const CameraPos* start = content.cameraPosSO.Get(CameraPositionType::CamStartPos)) {
        rigObject->GetTransform()->SetLocalPosition(start->pos);
        rigObject->GetTransform()->SetLocalEuler(start->rot);
    }

    pf::GameObject* mainObject = pf::GameObject::Create("Main Camera", rigObject->GetTransform());
    mainObject->SetTag("MainCamera");
    auto* cam = mainObject->AddComponent<pf::Camera>();
    cam->fieldOfView = kMainFieldOfView;
    cam->farClip = CameraCon::kStartFarClip;
    // Layer 5 gives the bit 1 << 5 = 32; inverted, the mask draws every layer but that one. The
    // model camera below gets exactly 32, so no layer is drawn by both.
    cam->cullingMask = ~(1u << kScreenModelLayer);
    rig->cam = cam;

    // Not under the rig: previews stay put while the main camera moves.
    pf::GameObject* modelObject = pf::GameObject::Create("Model Camera");
    auto* modelCam = modelObject->AddComponent<pf::Camera>();
    modelCam->overlay = true;
    // Keeps the colours already drawn and clears depth alone, so the scene stays visible behind
    // the models but cannot hide them.
    modelCam->clear = pf::CameraClear::DepthOnly;
    modelCam->fieldOfView = kModelFieldOfView;
    modelCam->cullingMask = 1u << kScreenModelLayer;
    modelCam->depth = kModelCameraDepth;
    modelCam->enabled = false;  // no screen shows models yet
    rig->modelCam = modelCam;
    return rig;
}

void AttachCameraRig(CameraCon& rig, pf::Transform* player) {
    rig.PlayerTrans = player;
    // False keeps the local values instead of the world pose, which turns the start pose into an
    // offset from the player.
    rig.GetTransform()->SetParent(player, false);
}

void InstallShellHooks() {
    // The hooks capture nothing and look their service up on each call, so one installation keeps
    // working across scene changes; with no service in the scene a call does nothing.
    GameHooks::playMusic = [](MusicType music) {
        if (AudioManager* audio = AudioManager::Ins()) audio->PlayMusic(music);
    };
    GameHooks::resetCameraForHome = [] {
        CameraCon* rig = CameraCon::Ins();
        if (!rig) return;
        rig->SetCamImmediately(CameraPositionType::CamStartPos);
        rig->SetCamFollow(false);
        rig->Reset();
    };
    GameHooks::changeBackground = [](bool change) {
        if (CameraCon* rig = CameraCon::Ins()) rig->ChangeBackground(change);
    };
}
