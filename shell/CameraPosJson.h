#pragma once
// Reads the camera pose table (content/camera_poses.json):
//   {"cameraPositons": [{"camPosType": "CamFollowPos", "pos": [x, y, z], "rot": [x, y, z],
//                        "timeSwitch": 1}, ...]}
// One entry per CameraPositionType, entry i being pose i; timeSwitch is optional (1 s).
#include "data/AssetRecords.h"

#include <string>
#include <string_view>

// False with one message naming the file, the field and what was expected; `out` is untouched then.
bool LoadCameraPosSO(const std::string& path, CameraPosSO& out, std::string& error);
bool ParseCameraPosSO(std::string_view text, const std::string& fileName, CameraPosSO& out, std::string& error);
