/*
 * Reads the audio folder and the camera poses into locals and moves both into the record only
 * after the second read succeeds, so a failed load cannot leave them mixed.
 */
#include "shell/ShellContent.h"

#include "shell/CameraPosJson.h"
#include "shell/EffectTemplates.h"

#include <filesystem>

bool ShellContent::Load(const std::string& contentDir, std::string& error) {
    const std::filesystem::path root(contentDir);
    AudioLibrary loadedAudio;
    if (!loadedAudio.LoadDir((root / kAudioDir).string(), error)) return false;
    CameraPosSO poses;
    if (!LoadCameraPosSO((root / kCameraPosesFile).string(), poses, error)) return false;
    audio = std::move(loadedAudio);
    cameraPosSO = std::move(poses);
    effectListSO = MakeEffectListSO();
    return true;
}
