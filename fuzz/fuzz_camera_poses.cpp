// Fuzzes the camera pose table (camera_poses.json): any bytes give the table or one message naming
// the file, never a crash; a failed read leaves the table it was given as it was; and every pose of
// a table that reads is finite and found again by its type.
#include "FuzzInput.h"
#include "shell/CameraPosJson.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* kTarget = "fuzz_camera_poses";
    static const std::string valid = fuzz::SourceFile("content/camera_poses.json");
    const std::string text = fuzz::Shape(data, size, valid);
    CameraPosSO poses;
    poses.cameraPositons.push_back({});  // a table already there, which a failed read must keep
    std::string error;
    if (!ParseCameraPosSO(text, "camera_poses.json", poses, error)) {
        fuzz::CheckMessage(kTarget, error, "camera_poses.json");
        if (poses.cameraPositons.size() != 1) fuzz::Broken(kTarget, "a failed read changed the table");
        return 0;
    }
    for (size_t i = 0; i < poses.cameraPositons.size(); ++i) {
        const CameraPos& p = poses.cameraPositons[i];
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(p.pos[k]) || !std::isfinite(p.rot[k])) fuzz::Broken(kTarget, "a pose that is not finite");
        if (!std::isfinite(p.timeSwitch) || p.timeSwitch < 0.f) fuzz::Broken(kTarget, "a move time the camera cannot take");
        if (poses.Get(p.camPosType) != &p) fuzz::Broken(kTarget, "a pose not found by its type");
    }
    return 0;
}
