#pragma once
// The content records the asset holder hands out, besides GameConfigSO. Each list is looked up by
// its enumeration; an id with no entry is a fault of the content set-up (logged, null returned).
// The templates are builder functions filled by the scenes and the game code that owns the type.
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "base/Enums.h"

#include <string>
#include <vector>

class MapInstance;  // a main-mode or Towerun level map
class MapObject;    // a placeable track piece
class UICanvas;     // a screen

// Sound and music clips by name of their synthesiser recipe.
struct AudioClipSO {
    std::vector<std::string> soundDatas;  // by SoundType value (21 entries)
    std::vector<std::string> musicDatas;  // by MusicType value

    const std::string* Sound(SoundType type) const;
    const std::string* Music(MusicType type) const;
};

struct CameraPos {
    CameraPositionType camPosType = CameraPositionType::CamFollowPos;
    pf::Vec3 pos{0.f};   // local position
    pf::Vec3 rot{0.f};   // local Euler angles, degrees
    float timeSwitch = 1.f;  // seconds a move to this pose takes
};

struct CameraPosSO {
    std::vector<CameraPos> cameraPositons;  // entry i is pose i

    // The pose of that type; null when entry i is missing or is not pose i.
    const CameraPos* Get(CameraPositionType type) const;
};

struct LevelStorageSO {
    std::vector<pf::Template<MapInstance>> levelList;  // map index = position in the list
};

struct EffectData {
    EffectType type = EffectType::None;
    pf::Template<pf::GameObject> Object;
};

struct EffectListSO {
    std::vector<EffectData> effectDatas;

    // The first entry of that type.
    const EffectData* Find(EffectType type) const;
};

struct MapObjectSO {
    std::vector<pf::Template<MapObject>> mapObjects;  // by MapObjectType value

    const pf::Template<MapObject>* Get(MapObjectType type) const;
};

struct UICanvasRef {
    UICanvasID Id = UICanvasID::Home;
    pf::Template<UICanvas> Canvas;
};

struct UIRefSO {
    std::vector<UICanvasRef> uiCanvasRefList;  // each id at most once

    const UICanvasRef* Find(UICanvasID id) const;
};
