#pragma once
// One main-mode level map: the track's path (a chain of road segments, or a chain of bezier
// pieces), the points bounding the ending area, the enemy balls placed on it and, on bezier maps,
// the object records turned into track pieces when the level loads. Maps are built from their
// records (MapBuilder.h); positions in the records are in the map's own frame.
#include "platform/core/Component.h"
#include "runner/maps/MapRecord.h"
#include "runner/maps/TrackPath.h"
#include "base/Enums.h"

#include <memory>
#include <vector>

class Balls;
class MapObject;
struct MapObjectSO;
class TrackLook;

// A plain component: the map itself does nothing per frame.
class MapInstance : public pf::Component {
public:
    EndLevelType endType = EndLevelType::Original;  // may be replaced when the level loads
    int endRoadLength = 20;                          // road pieces of the kick-ball ending
    bool isBeizerPath = false;
    std::vector<SubBeizerPath> beizerPathList;
    std::vector<RoadItem> roadList;
    std::vector<MapObjectData> mapObjectDatas;       // created by LoadObject on bezier maps
    pf::Transform* endStartPoint = nullptr;
    pf::Transform* endEndPoint = nullptr;
    pf::Transform* standPoint = nullptr;             // set by the break-block wall builder
    pf::Transform* lastRoadPos = nullptr;
    // The enemy balls placed on this map (added by the code that builds them).
    std::vector<pf::Ref<Balls>> enemyBallList;
    pf::Ref<MapObject> target;                       // the last object LoadObject created

    // What the map was built from: the pieces made by other code (enemy balls, gates, sub-roads,
    // the start path) read their records here.
    std::shared_ptr<const MapRecord> record;
    std::shared_ptr<const TrackLook> look;
    // The templates LoadObject creates from; the asset holder's when unset.
    const MapObjectSO* mapObjectSO = nullptr;
    // Every track piece of the map: those built with it (road maps) and those LoadObject made.
    std::vector<pf::Ref<MapObject>> placedObjects;

    // World positions of the road waypoints: for every road segment from `road` to the last, its
    // waypoints from index `point` to its last.
    std::vector<pf::Vec3> GetPath(int road, int point) const;
    // World positions of every bezier piece's points, joined in list order.
    std::vector<pf::Vec3> GetBeizerPath() const;
    // Creates the placed objects of mapObjectDatas at the scene root, each at its record's world
    // pose. A type without a template is logged and skipped.
    void LoadObject();

    // The run's centre line in the map's frame, sampled from the track start.
    const PathSamples& Track() const { return track_; }
    void SetTrack(PathSamples track) { track_ = std::move(track); }

private:
    PathSamples track_;
};
