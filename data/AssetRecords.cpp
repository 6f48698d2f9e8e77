/*
 * Looks content records up by enumeration in two ways. Sounds, music, poses and track pieces are
 * indexed by the enumeration's number through ByValue, while effects and screens are searched for
 * by the id stored in each entry. Both ways report a failed lookup through Missing, and a hit
 * points into the record's own vector, so it dangles once that list reallocates.
 */
#include "data/AssetRecords.h"

#include "platform/core/Log.h"

namespace {

template <class E>
void Missing(const char* list, E id) {
    pf::Log::Error(std::string("configuration error: ") + list + " has no entry for " + std::string(ToString(id)) +
                   " (" + std::to_string(int(id)) + ")");
}

template <class T, class E>
const T* ByValue(const std::vector<T>& list, E id, const char* name) {
    const int index = int(id);
    // The sign is tested first because a negative id cast to size_t would become a huge index.
    if (index >= 0 && size_t(index) < list.size()) return &list[size_t(index)];
    Missing(name, id);
    return nullptr;
}

}  // namespace

const std::string* AudioClipSO::Sound(SoundType type) const { return ByValue(soundDatas, type, "soundDatas"); }
const std::string* AudioClipSO::Music(MusicType type) const { return ByValue(musicDatas, type, "musicDatas"); }

const CameraPos* CameraPosSO::Get(CameraPositionType type) const {
    const CameraPos* pose = ByValue(cameraPositons, type, "cameraPositons");
    // Indexing returns whatever sits at that place, so a list filled in the wrong order shows up
    // here instead of giving a wrong pose.
    if (pose && pose->camPosType != type) {
        Missing("cameraPositons (entries out of order)", type);
        return nullptr;
    }
    return pose;
}

const EffectData* EffectListSO::Find(EffectType type) const {
    for (const EffectData& e : effectDatas)
        if (e.type == type) return &e;
    Missing("effectDatas", type);
    return nullptr;
}

const pf::Template<MapObject>* MapObjectSO::Get(MapObjectType type) const {
    const pf::Template<MapObject>* tpl = ByValue(mapObjects, type, "mapObjects");
    // An entry can exist and still hold an empty template; it is refused here so that callers need
    // only the null check.
    if (tpl && !*tpl) {
        Missing("mapObjects (empty template)", type);
        return nullptr;
    }
    return tpl;
}

const UICanvasRef* UIRefSO::Find(UICanvasID id) const {
    for (const UICanvasRef& r : uiCanvasRefList)
        if (r.Id == id) return &r;
    Missing("uiCanvasRefList", id);
    return nullptr;
}
