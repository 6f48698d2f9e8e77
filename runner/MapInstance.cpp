/*
 * Gives out a map's waypoints in world space and creates the placed objects of bezier maps. Both
 * path getters run the stored points through the map's transform on each call, so the result
 * follows the map if it has moved.
 */
#include "runner/MapInstance.h"

#include "data/AssetHolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "runner/MapObject.h"

#include <algorithm>
#include <string>

std::vector<pf::Vec3> MapInstance::GetPath(int road, int point) const {
    const pf::Transform* t = GetTransform();
    std::vector<pf::Vec3> points;
    // Negative arguments count as 0; cast directly to size_t they would become huge and give an
    // empty path. The point offset applies to each segment: two roads of 4 points with point 1
    // give 3 + 3 = 6 positions.
    for (size_t r = size_t(std::max(road, 0)); r < roadList.size(); ++r) {
        const std::vector<pf::Vec3>& list = roadList[r].listPoint;
        for (size_t p = size_t(std::max(point, 0)); p < list.size(); ++p) points.push_back(t->TransformPoint(list[p]));
    }
    return points;
}

std::vector<pf::Vec3> MapInstance::GetBeizerPath() const {
    const pf::Transform* t = GetTransform();
    std::vector<pf::Vec3> points;
    for (const SubBeizerPath& piece : beizerPathList)
        for (const pf::Vec3& p : piece.subPath) points.push_back(t->TransformPoint(p));
    return points;
}

void MapInstance::LoadObject() {
    const MapObjectSO* so = mapObjectSO;
    if (!so && AssetHolder::Ins()) so = AssetHolder::Ins()->mapObjectSO;
    if (!so) {
        pf::Log::Error("MapInstance: no track-piece templates (mapObjectSO); " + std::to_string(mapObjectDatas.size()) +
                       " placed objects left out");
        return;
    }
    // Nothing is cleared first, so a second call would add a second set of pieces.
    for (const MapObjectData& data : mapObjectDatas) {
        const pf::Template<MapObject>* tpl = so->Get(data.mapObjectType);  // logs a missing entry
        if (!tpl) continue;
        MapObject* piece = pf::Instantiate(*tpl);
        if (!piece) continue;
        piece->pieceData = data;
        pf::Transform* pt = piece->GetTransform();
        pt->SetPosition(data.position);
        pt->SetEuler(data.rotation);
        pt->SetLocalScale(data.localScale);
        target = piece;
        // These pieces are not children of the map, so this list is what leads back to them when
        // the map is destroyed.
        placedObjects.emplace_back(piece);
    }
}
