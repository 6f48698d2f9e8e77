#pragma once
// The shell's content records, loaded once at start-up and kept for the whole program: the sound
// clips (content/audio/), the camera pose table (content/camera_poses.json) and the effect
// templates (built in code). Scenes point their asset holder at these.
#include "data/AssetRecords.h"
#include "shell/AudioLibrary.h"

#include <string>

struct ShellContent {
    static constexpr const char* kAudioDir = "audio";
    static constexpr const char* kCameraPosesFile = "camera_poses.json";

    AudioLibrary audio;
    CameraPosSO cameraPosSO;
    EffectListSO effectListSO;

    // Reads everything under `contentDir`; false with one message naming the file, the field and
    // what was expected (start-up stops on it). Nothing is replaced on failure.
    bool Load(const std::string& contentDir, std::string& error);
};
