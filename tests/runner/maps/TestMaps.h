#pragma once
// Hand-made maps for the tests: straight tracks along +Z, so that a piece at arc length s and
// side x sits at (x, height, s), and every rule can be broken one at a time.
#include "runner/maps/MapRecord.h"

#include <filesystem>
#include <string>

namespace maptest {

// A straight bezier track along +Z with its ending set just after the end.
MapRecord StraightBezier(float length);
// The same as road segments of waypoints every 6 units.
MapRecord StraightRoad(float length);
// Puts lastRoadPos, endStartPoint and endEndPoint after the track's end, facing along it.
void PlaceEnding(MapRecord& map);

MapObjectData Piece(MapObjectType type, float s, float side, float height = 0.0f);

// A 300-unit bezier map with one of every kind of entry, all valid:
//   physics start path 8..30, orb line at 40, obstacle at 60, gate at 80, enemy ball at 100,
//   tri-path 120..160, half sub-road 180..240 (right, with orbs), speed zone 255, jump pad 265,
//   pane 280, enemy-ball gate at 95.
MapRecord Showcase();

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void WriteText(const std::filesystem::path& file, const std::string& text);

}  // namespace maptest
