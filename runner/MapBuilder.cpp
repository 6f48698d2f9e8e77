/*
 * Turns level records into templates that build a whole map on demand. LoadLevelStorage reads the
 * folder and BuildLevelStorage wraps each record in a template, so no map object exists until a
 * template is called. The call runs BuildMap, which copies record fields into the MapInstance,
 * samples the track and lays roads, sections, gates and enemy balls. Road maps also get their
 * pieces here, while bezier maps wait for MapInstance::LoadObject.
 */
#include "runner/MapBuilder.h"

#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "runner/EnemyBallModel.h"
#include "runner/EnemyBalls.h"
#include "runner/Gate.h"
#include "runner/GateLook.h"
#include "runner/MapInstance.h"
#include "runner/MapObject.h"
#include "runner/MapSections.h"
#include "runner/PlusMinusMultipleDivide.h"
#include "runner/RoadMesh.h"
#include "runner/TrackLook.h"
#include "runner/maps/PlayableMaps.h"

namespace {

// The road reaches back behind the start so the first view shows the ball on a road, not at
// the edge of one; the lead-in is only drawn, the run still starts at the track's first point.
constexpr float kLeadInLength = 40.f;

// Puts a straight, level stretch in front of the track, running backwards from its first point
// against the starting direction. The height difference is dropped from that direction, so a track
// that starts on a slope still gets a flat lead-in. A track that starts straight up or down has no
// usable direction and comes back unchanged.
PathSamples WithLeadIn(const PathSamples& track, float length) {
    if (track.Empty()) return track;
    const pf::Vec3 start = track.points.front();
    pf::Vec3 ahead = track.points[1] - start;
    ahead.y = 0.f;
    if (glm::length(ahead) < 1e-5f) return track;
    ahead = glm::normalize(ahead);
    PathSamples out;
    // Rounded down to whole steps, so the lead-in can be a little shorter than asked: with a step
    // of 0.75, a length of 40 would give 53 steps, or 39.75.
    const int steps = int(length / kRoadStep);
    for (int i = steps; i > 0; --i) {
        out.points.push_back(start - ahead * (float(i) * kRoadStep));
        out.distance.push_back(float(steps - i) * kRoadStep);
    }
    // The track's own distances move up by the lead-in's length, so distance keeps rising across
    // the join.
    for (size_t i = 0; i < track.points.size(); ++i) {
        out.points.push_back(track.points[i]);
        out.distance.push_back(float(steps) * kRoadStep + track.distance[i]);
    }
    return out;
}


constexpr int kRoadSamplesPerSegment = 16;
constexpr float kSubRoadLift = 0.03f;

pf::Transform* Node(pf::Transform* parent, const char* name, const MapNode& node) {
    pf::GameObject* go = pf::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(node.position);
    go->GetTransform()->SetLocalEuler(node.rotation);
    return go->GetTransform();
}

// One look with the built-in values, made on first use and shared by the maps whose settings name
// none.
std::shared_ptr<const TrackLook> DefaultLook() {
    static const std::shared_ptr<const TrackLook> look = std::make_shared<const TrackLook>();
    return look;
}

// Road maps carry their pieces as part of the map: made with it, in its frame.
void BuildPieces(MapInstance& map, const MapObjectSO* so) {
    if (!so) {
        pf::Log::Error("map builder: no track-piece templates (mapObjectSO); the road map's pieces are left out");
        return;
    }
    pf::Transform* parent = map.GetTransform();
    for (const MapObjectData& data : map.mapObjectDatas) {
        const pf::Template<MapObject>* tpl = so->Get(data.mapObjectType);
        if (!tpl) continue;
        MapObject* piece = (*tpl)();
        if (!piece) continue;
        // Set after the template has already added the piece's behaviours, so code that runs while
        // the template builds still sees an empty record.
        piece->pieceData = data;
        pf::Transform* t = piece->GetTransform();
        t->SetParent(parent, false);
        t->SetLocalPosition(data.position);
        t->SetLocalEuler(data.rotation);
        t->SetLocalScale(data.localScale);
        map.placedObjects.emplace_back(piece);
    }
}

MapInstance* BuildMap(const std::shared_ptr<const MapRecord>& record, int index, const MapBuildSettings& settings) {
    const MapRecord& r = *record;
    pf::GameObject* root = pf::GameObject::Create("Map " + std::to_string(index));
    auto* map = root->AddComponent<MapInstance>();
    map->record = record;
    map->look = settings.look ? settings.look : DefaultLook();
    map->mapObjectSO = settings.mapObjectSO;
    map->endType = r.endType;
    map->endRoadLength = r.endRoadLength;
    map->isBeizerPath = r.isBeizerPath;
    map->beizerPathList = r.beizerPathList;
    map->roadList = r.roadList;
    map->mapObjectDatas = r.mapObjectDatas;

    pf::Transform* t = root->GetTransform();
    map->endStartPoint = Node(t, "EndStartPoint", r.endStartPoint);
    map->endEndPoint = Node(t, "EndEndPoint", r.endEndPoint);
    map->lastRoadPos = Node(t, "LastRoadPos", r.lastRoadPos);

    const RoadLook& road = map->look->road;
    // Must come before the roads and sections, which read the track back from the map.
    map->SetTrack(SampleTrack(r, kRoadSamplesPerSegment));
    // The main road, left out where the start path lays its own ground.
    float from = 0.f;
    int piece = 0;
    auto lay = [&](float to) {
        // Drops slivers and empty stretches, such as the one before a gap that starts at 0. The
        // piece number counts laid stretches only, so the names have no holes.
        if (to - from < 0.5f) return;
        PathSamples part = Slice(map->Track(), from, to);
        if (piece == 0) part = WithLeadIn(part, kLeadInLength);
        BuildRoad(t, piece == 0 ? "Road" : ("Road " + std::to_string(piece)).c_str(), part, road,
                  RoadShape{road.halfWidth, false, true});
        ++piece;
    };
    // Lays the road between the gaps, which are taken in rising order. On a track of length 100
    // with one gap from 30 to 50, this lays 0 to 30 and the call after the loop lays 50 to 100.
    for (const auto& [gapFrom, gapTo] : MainRoadGaps(r, map->Track())) {
        lay(gapFrom);
        from = gapTo;
    }
    lay(map->Track().Length());
    BuildSections(*map, r, map->Track(), road);
    for (size_t i = 0; i < r.subPathList.size(); ++i) {
        const SubPathData& sub = r.subPathList[i];
        if (sub.path.size() < 3 || sub.path.size() % 3 != 0) continue;  // the validator refuses these
        const PathSamples samples = SampleBezier(sub.transform.position, sub.path, kRoadSamplesPerSegment);
        const float halfWidth = sub.IsHalfPath ? road.subRoadHalfWidth : road.halfWidth;
        // A hair above the main road, so the two never flicker where they meet at the fork.
        BuildRoad(t, ("SubRoad " + std::to_string(i)).c_str(), Raised(samples, kSubRoadLift), road,
                  RoadShape{halfWidth, true, false});
    }

    const DataManager* data = DataManager::Ins();
    // Read once while the map is being built, so the gates' looks are made for the score at that
    // moment; without a DataManager the score counts as 1.
    const int playerScore = data ? data->gameData.playerScore : 1;
    for (const PlusMinusMultipleDivideData& gate : r.plusMinusMultipleDivideList)
        PlusMinusMultipleDivide::AddTo(BuildArithmeticGateLook(t, gate, playerScore), gate);
    for (const GateData& gate : r.gateList) Gate::AddTo(BuildEnemyGateLook(t, gate));
    for (const EnemyBallData& enemy : r.enemyBallList)
        if (EnemyBalls* ball = BuildEnemyBall(t, enemy, t)) map->enemyBallList.emplace_back(ball);

    // Building pieces here for bezier maps as well would place each of them twice, since
    // LoadObject creates those. Templates named in the settings win over the asset holder's.
    if (!r.isBeizerPath) {
        const MapObjectSO* so = settings.mapObjectSO;
        if (!so && AssetHolder::Ins()) so = AssetHolder::Ins()->mapObjectSO;
        BuildPieces(*map, so);
    }
    return map;
}

}  // namespace

// The template shares ownership of the record, so it can be called again at any later time, and
// each call makes a new map. The settings are copied, but mapObjectSO in them is a plain pointer
// and must stay valid as long as the template.
pf::Template<MapInstance> MapInstanceTemplate(std::shared_ptr<const MapRecord> record, int index,
                                              const MapBuildSettings& settings) {
    return [record = std::move(record), index, settings]() -> MapInstance* { return BuildMap(record, index, settings); };
}

LevelStorageSO BuildLevelStorage(const std::vector<MapRecord>& maps, const MapBuildSettings& settings) {
    LevelStorageSO storage;
    // The index is the position in this list, so it counts only the maps that were kept: if the
    // second of three maps is left out, the third gets index 1.
    for (size_t i = 0; i < maps.size(); ++i)
        storage.levelList.push_back(MapInstanceTemplate(std::make_shared<const MapRecord>(maps[i]), int(i), settings));
    return storage;
}

bool LoadLevelStorage(const std::filesystem::path& folder, const MapBuildSettings& settings, LevelStorageSO& storage,
                      std::string& error) {
    PlayableMaps list = LoadPlayableMaps(folder);
    // Logged even when the load succeeds, so a single bad map shows up in the log without stopping
    // the game.
    for (const std::string& problem : list.problems) pf::Log::Error("level maps: " + problem + "; the map is left out");
    if (!list.Ok()) {
        error = list.error;
        return false;
    }
    storage = BuildLevelStorage(list.maps, settings);
    return true;
}
