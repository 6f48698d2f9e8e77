/*
 * Flattens the nested point lists of a map into single vectors, copying the points in order and
 * leaving the record untouched.
 */
#include "runner/maps/MapRecord.h"

#include <algorithm>

std::vector<pf::Vec3> RoadPath(const MapRecord& map, int road, int point) {
    std::vector<pf::Vec3> points;
    // Negative arguments count as 0. `point` applies to each segment, not just the first: with
    // point = 1, segments of 3 and 2 waypoints give 2 + 1 = 3 points.
    for (size_t r = size_t(std::max(road, 0)); r < map.roadList.size(); ++r) {
        const std::vector<pf::Vec3>& list = map.roadList[r].listPoint;
        for (size_t p = size_t(std::max(point, 0)); p < list.size(); ++p) points.push_back(list[p]);
    }
    return points;
}

std::vector<pf::Vec3> BeizerPath(const MapRecord& map) {
    std::vector<pf::Vec3> points;
    for (const SubBeizerPath& piece : map.beizerPathList)
        points.insert(points.end(), piece.subPath.begin(), piece.subPath.end());
    return points;
}

std::vector<pf::Vec3> EnemyBallPath(const EnemyBallData& ball) {
    std::vector<pf::Vec3> points;
    points.reserve(ball.cubeizerPointList.size() * 3);
    for (const CubeizerPoint& p : ball.cubeizerPointList) {
        points.push_back(p.endPoint);
        points.push_back(p.controlPointStart);
        points.push_back(p.controlPointEnd);
    }
    return points;
}
