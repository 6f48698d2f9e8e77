// The track's look: the content file of road colours and background themes, and the road mesh.
#include "LevelTestUtil.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "runner/MapSections.h"
#include "runner/RoadMesh.h"
#include "runner/TrackLook.h"

#include <fstream>
#include <sstream>

namespace leveltest {
namespace {

using pf::Vec3;

// Returns the raw text of the content file, so tests can edit a copy of it in memory and parse
// that with LoadText instead of writing changed files to disk.
std::string ShippedLookText() {
    std::ifstream in(ContentDir() + "/" + TrackLook::kFileName);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Themes must stand in the order of BackgroundColor: entry i has to carry the id of enum value i.
// Reordering the entries in the content file breaks this test even when no theme is missing.
TEST(TrackLookFile, TheShippedFileHasARoadAndOneThemePerBackground) {
    TrackLook look;
    std::string error;
    ASSERT_TRUE(look.LoadFile(ContentDir() + "/" + TrackLook::kFileName, error)) << error;
    // An assertion rather than an expectation, because the loop below indexes themes by enum
    // position and would run past the end of a shorter list.
    ASSERT_EQ(int(look.themes.size()), EnumCount<BackgroundColor>());
    for (int i = 0; i < EnumCount<BackgroundColor>(); ++i) EXPECT_EQ(look.themes[size_t(i)].id, EnumAt<BackgroundColor>(i));
    EXPECT_GE(look.road.halfWidth, 4.f);
    // The five skies differ from one another.
    for (size_t a = 0; a < look.themes.size(); ++a)
        for (size_t b = a + 1; b < look.themes.size(); ++b) EXPECT_NE(look.themes[a].skyTop, look.themes[b].skyTop);
}

// Each case hands LoadText a text with one thing wrong and checks two promises: the error names
// the exact field, and the object passed in stays as it was before the call.
TEST(TrackLookFile, BadFilesNameTheFieldAndChangeNothing) {
    const std::string good = ShippedLookText();
    // Swaps the first occurrence of a fragment, which is why the lightEuler edits are reported
    // against themes[0]. If the content file is reworded and the fragment is gone, the expectation
    // prints the fragment that was not found, and the unedited text is returned. Fragments must
    // match the file to the character, spaces included.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    // The message is matched as a substring, so it may leave out the file name or the end of the
    // full error.
    struct Case {
        std::string text;
        std::string message;
    };
    // The two edits of the Dark id reach different checks. "Night" is no BackgroundColor name at
    // all, while "Gray" is refused because that position belongs to "Dark".
    const Case cases[] = {
        {"[1, 2]", "track.json: expected a JSON object"},
        {"{\"themes\": []}", "road: expected an object"},
        {replace("\"surface\": \"#D9D2C7\"", "\"surface\": \"grey\""), "road.surface: expected a colour"},
        {replace("\"halfWidth\": 4.1", "\"halfWidth\": 2.5"), "road.halfWidth: expected a number from 4"},
        {replace("{\"id\": \"Dark\"", "{\"id\": \"Night\""), "themes[1].id: expected a BackgroundColor name"},
        {replace("{\"id\": \"Dark\"", "{\"id\": \"Gray\""), "themes[1].id: expected \"Dark\""},
        {replace("\"fogStart\": 40, \"fogEnd\": 150", "\"fogStart\": 150, \"fogEnd\": 40"), "themes[1].fogEnd: expected a number greater than fogStart"},
        {replace("\"lightEuler\": [50, -30, 0]", "\"lightEuler\": [50, -30]"), "themes[0].lightEuler: expected an array of 3 numbers"},
        // Finite as a double, infinite as a float.
        {replace("\"lightEuler\": [50, -30, 0]", "\"lightEuler\": [1e39, -30, 0]"), "themes[0].lightEuler[0]: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TrackLook look;
        // A marker that differs from the 4.1 in the content file. Several cases keep a valid road
        // and break a theme, so a loader that stored the road before checking the themes would
        // leave 4.1 here instead of 7.
        look.road.halfWidth = 7.f;
        std::string error;
        EXPECT_FALSE(look.LoadText(c.text, "track.json", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(look.road.halfWidth, 7.f);
        EXPECT_TRUE(look.themes.empty());
    }
    TrackLook missing;
    std::string error;
    EXPECT_FALSE(missing.LoadFile("/nonexistent/track_look.json", error));
    EXPECT_NE(error.find("/nonexistent/track_look.json: cannot be read"), std::string::npos);
}

// ApplyTheme receives the theme alone, with no light passed to it, so the Sun has to exist in the
// scene before the call for its colour, intensity and angle to be set.
TEST_F(Levels, ApplyingAThemeSetsTheSkyTheFogAndTheLight) {
    TrackLook look;
    std::string error;
    ASSERT_TRUE(look.LoadText(ShippedLookText(), "track_look.json", error)) << error;
    pf::GameObject* sun = pf::GameObject::Create("Sun");
    pf::Light* light = sun->AddComponent<pf::Light>();
    const BackgroundTheme& orange = look.Theme(BackgroundColor::Orange);
    ApplyTheme(orange);
    const pf::RenderSettings& s = pf::RenderSettings::Current();
    EXPECT_EQ(s.skyTop, orange.skyTop);
    EXPECT_EQ(s.skyHorizon, orange.skyHorizon);
    EXPECT_EQ(s.fogColor, orange.fogColor);
    EXPECT_EQ(s.fogStart, orange.fogStart);
    EXPECT_EQ(s.fogEnd, orange.fogEnd);
    EXPECT_EQ(s.ambient, orange.ambient);
    EXPECT_EQ(light->color, orange.lightColor);
    EXPECT_EQ(light->intensity, orange.lightIntensity);
    EXPECT_LT(glm::distance(light->Direction(), sun->GetTransform()->Forward()), 1e-5f);
    // The theme's Euler angles turn the +Z axis, and the result is the way the light points.
    // Compared by distance, since going through a quaternion leaves rounding errors.
    EXPECT_LT(glm::distance(sun->GetTransform()->Forward(), pf::EulerToQuat(orange.lightEuler) * Vec3(0, 0, 1)), 1e-4f);
    // The render settings are shared by the whole program, so they are put back for the tests that
    // follow.
    pf::RenderSettings::Reset();
}

// A level path along +Z with x and y at zero, so a vertex's x is its sideways offset from the
// centre line and its z is the distance along the road.
PathSamples Straight(float length) {
    const std::vector<Vec3> points{{0, 0, 0}, {0, 0, length}};
    return SampleCatmullRom(points, 4);
}

// The mesh carries no part labels, so the test tells parts apart by vertex colour: centreLine for
// the dashes, surface for the roadway. The overall extents then give the width, length and rail
// height.
TEST(RoadMesh, ARoadIsAsWideAsTheLookAndCutIntoPieces) {
    RoadLook look;
    const RoadShape shape{4.1f, false, true};
    const std::vector<std::shared_ptr<pf::Mesh>> meshes = BuildRoadMeshes(Straight(130.f), look, shape);
    ASSERT_EQ(meshes.size(), 3u);  // 60 + 60 + 10 units
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, maxY = -1e9f;
    size_t lineVertices = 0, surfaceVertices = 0;
    for (const auto& mesh : meshes) {
        ASSERT_NE(mesh, nullptr);
        const auto& p = mesh->Positions();
        const auto& n = mesh->Normals();
        const auto& c = mesh->Colors();
        const auto& idx = mesh->Indices();
        for (size_t i = 0; i < p.size(); ++i) {
            minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
            minZ = std::min(minZ, p[i].z), maxZ = std::max(maxZ, p[i].z);
            maxY = std::max(maxY, p[i].y);
            if (c[i] == look.centreLine) ++lineVertices;
            // The normal test keeps just the upward-facing vertices, so side faces in the same
            // colour are not held to height zero.
            if (c[i] == look.surface && n[i].y > 0.99f) {
                ++surfaceVertices;
                EXPECT_NEAR(p[i].y, 0.f, 1e-5f);  // the ball rolls on the centre line's height
                EXPECT_LE(std::abs(p[i].x), shape.halfWidth + 1e-4f);
            }
        }
        // Every face is wound so that its front faces out along its normal.
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            // The cross product of two edges points to the side from which the corners run
            // counterclockwise. A reversed triangle gives a negative dot product and one with no
            // area gives zero, so both fail.
            const Vec3 face = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
            EXPECT_GT(glm::dot(face, n[idx[t]]), 0.f);
        }
    }
    // The rails lie outside the driving surface, so the outer edge is halfWidth plus railWidth on
    // each side.
    EXPECT_NEAR(minX, -(shape.halfWidth + look.railWidth), 1e-4f);
    EXPECT_NEAR(maxX, shape.halfWidth + look.railWidth, 1e-4f);
    EXPECT_NEAR(minZ, 0.f, 1e-4f);
    EXPECT_NEAR(maxZ, 130.f, 1e-3f);
    EXPECT_NEAR(maxY, look.railHeight, 1e-4f);  // the rails stand up, nothing else does
    // Without this, the height and width checks above could pass by never meeting a surface
    // vertex.
    EXPECT_GT(surfaceVertices, 0u);
    // Dashes of 2 in every 5 units: 26 of them, 2 steps of 4 vertices each.
    EXPECT_EQ(lineVertices, 26u * 2u * 4u);

    const auto plain = BuildRoadMeshes(Straight(130.f), look, RoadShape{2.5f, true, false});
    for (const auto& mesh : plain)
        for (const pf::Vec4& c : mesh->Colors()) {
            EXPECT_NE(c, look.centreLine);
            EXPECT_NE(c, look.surface);  // sub-roads use the darker surface
        }
    EXPECT_TRUE(BuildRoadMeshes(PathSamples{}, look, shape).empty());
}

// Unwatched headless runs lay the same road pieces with nothing to draw on them.
TEST(RoadMesh, UnwatchedRunsLayTheSamePiecesWithoutMeshes) {
    RoadLook look;
    const RoadShape shape{4.1f, false, true};
    // Lengths around the 60-unit cut: well under one piece, just short of it, exactly on it, and
    // two that leave a remainder (130 leaves 10, 601 leaves 1). The count must agree with the
    // builder in each, since it stands in for the meshes when none are built.
    for (const float length : {0.5f, 59.f, 60.f, 130.f, 601.f})
        EXPECT_EQ(RoadPieceCount(Straight(length)), BuildRoadMeshes(Straight(length), look, shape).size()) << length;
    EXPECT_EQ(RoadPieceCount(PathSamples{}), 0u);

    pf::Engine engine;
    pf::GameObject* parent = pf::GameObject::Create("Map");
    // The switch is program-wide, so it covers just the first build and is turned off before the
    // second, which needs real meshes to compare with.
    pf::App::SetSkipUnseenWork(true);
    pf::GameObject* unseen = BuildRoad(parent->GetTransform(), "Road", Straight(130.f), look, shape);
    pf::App::SetSkipUnseenWork(false);
    pf::GameObject* seen = BuildRoad(parent->GetTransform(), "Road", Straight(130.f), look, shape);
    ASSERT_EQ(unseen->GetTransform()->ChildCount(), 3);
    ASSERT_EQ(seen->GetTransform()->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Both roads keep a renderer of the same name on each piece; the unseen one merely has a
        // null mesh. Code that walks the pieces must therefore check the mesh before using it.
        const auto* a = unseen->GetTransform()->Child(i)->Owner()->GetComponent<pf::MeshRenderer>();
        const auto* b = seen->GetTransform()->Child(i)->Owner()->GetComponent<pf::MeshRenderer>();
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Name(), b->Name());
        EXPECT_EQ(a->mesh, nullptr);
        EXPECT_NE(b->mesh, nullptr);
    }
}

TEST_F(Levels, EveryShippedTrackIsCoveredByItsRoad) {
    BuildScene();
    for (int index : {0, 1, 17}) {
        MapInstance* map = Load(index);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->GetTransform()->Find("Road"), nullptr);
        // The main road comes in pieces where a start path lays its own ground.
        size_t vertices = 0;
        const pf::Transform* root = map->GetTransform();
        for (int c = 0; c < root->ChildCount(); ++c) {
            const pf::Transform* road = root->Child(c);
            // rfind with position 0 matches at the start of the name only, so this keeps children
            // whose names begin with "Road", whatever follows.
            if (road->Owner()->Name().rfind("Road", 0) != 0) continue;
            for (int i = 0; i < road->ChildCount(); ++i)
                vertices += size_t(road->Child(i)->Owner()->GetComponent<pf::MeshRenderer>()->mesh->VertexCount());
        }
        // Stretches the main road leaves open are taken off the track length before the vertex
        // minimum is worked out. For example, 150 units of track with 10 units of gaps must give
        // more than 140 * 8 = 1120 vertices.
        float gaps = 0.f;
        for (const auto& [from, to] : MainRoadGaps(*map->record, map->Track())) gaps += to - from;
        // One cross-section per unit of track.
        EXPECT_GT(vertices, size_t(map->Track().Length() - gaps) * 8u) << "map " << index;
    }
}

}  // namespace
}  // namespace leveltest
