#pragma once
// The scene singleton through which the game reaches its content records. The records themselves
// live for the whole program (the scenes set these references when they build); services that copy
// a reference when they are created (audio, camera rig, effect pool, screen manager) need the
// holder registered before them.
#include "data/AssetRecords.h"
#include "data/GameConfigSO.h"
#include "base/SingleTons.h"

class AssetHolder : public SingleTons<AssetHolder> {
public:
    AudioClipSO* audioClipSO = nullptr;
    CameraPosSO* cameraPosSO = nullptr;
    GameConfigSO* gameConfigSO = nullptr;
    LevelStorageSO* levelStorage = nullptr;
    LevelStorageSO* levelStorageTowerun = nullptr;
    EffectListSO* effectListSO = nullptr;
    MapObjectSO* mapObjectSO = nullptr;
    UIRefSO* uiRefSO = nullptr;
};
