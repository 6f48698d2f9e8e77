// The game's scenes as the program runs them: the boot screen's bar and hold, the first-boot
// marker, what survives into the main scene, the no-connection start, and what the screens draw.
#include "tests/common/TempFolder.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/PrefKeys.h"
#include "data/Prefs.h"
#include "monetization/AdsManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "shell/CanvasLoading.h"
#include "shell/GCCollecter.h"
#include "shell/GameHooks.h"
#include "shell/GameManager.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using testutil::TempFolder;

// Runs the real scenes and systems on the headless backend, with saved data in a temporary folder.
// Each test gets a fresh fixture, so a first boot really starts from an empty store. The systems
// use both the engine and the folder, so they are declared after them and destroyed before them.
class Scenes : public ::testing::Test {
protected:
    TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    scenes::GameSystems systems{engine, folder.Path()};
    // Read by the reachability provider on each query, so a test can drop or restore the
    // connection while the game is running.
    bool online = true;

    Scenes() {
        scenes::RegisterAll(engine);
        pf::App::SetReachabilityProvider([this] {
            return online ? pf::Reachability::ViaLocalAreaNetwork : pf::Reachability::NotReachable;
        });
        // The hooks are static and could still hold another test's callbacks. With the mediation
        // hook empty, the boot does not wait for ads.
        GameHooks::isMediationInitialize = {};
        GameHooks::sendStartLoading = {};
    }
    // Undoes what outlives the fixture. The provider holds a pointer to this object and the hooks
    // may hold references to a test's locals, so both must be gone before another test starts. The
    // offline test can also leave the time scale at 0 if it stops halfway.
    ~Scenes() override {
        pf::App::SetReachabilityProvider({});
        pf::Time().timeScale = 1.f;
        GameHooks::isMediationInitialize = {};
        GameHooks::sendStartLoading = {};
    }

    // Carries out the requested load at once, so the loading screen can be examined before the
    // first frame has run.
    void Boot() {
        engine.LoadScene(scenes::kBootPosition);
        engine.ProcessSceneLoads();
    }
    // Null once the boot scene has been left, so a pointer kept from earlier must not be used
    // after the switch.
    CanvasLoading* Loading() { return pf::FindObjectOfType<CanvasLoading>(); }
    // Rounds to the nearest frame. A plain cast would cut a quotient such as 119.999 down to 119.
    int Frames(float seconds) const { return int(seconds / pf::HeadlessBackend::kFrameTime + 0.5f); }
    // Runs frames until the main scene is active; the seconds it took, or a negative value.
    double RunUntilGame(int maxFrames) {
        // Measured in game time, not wall time. Zero is a valid answer when the scene arrives at
        // once, so callers test for >= 0 and take only negative values as never arrived.
        const double start = pf::Time().time;
        return backend.RunUntil([&] { return engine.ActiveSceneName() == "Game"; }, maxFrames)
                   ? pf::Time().time - start
                   : -1.0;
    }
    // This frame's quads of one sort order covering the whole 1080×1920 screen.
    int FullScreenQuads(int sortOrder, pf::Vec4 color) const {
        // Edges may fall half a pixel short of the screen and each colour channel, alpha included,
        // may be off by 0.001. Returning a count lets a test notice a layer drawn twice.
        int n = 0;
        for (const auto& [order, quad] : pf::Draw2D::Frame())
            if (order == sortOrder && quad.min.x <= 0.5f && quad.min.y <= 0.5f && quad.max.x >= 1079.5f &&
                quad.max.y >= 1919.5f && glm::all(glm::epsilonEqual(quad.color, color, 1e-3f)))
                ++n;
        return n;
    }
};

TEST_F(Scenes, TheSceneListHasTheBootPositionsAndThePlayableScenesByName) {
    const struct {
        int position;
        const char* name;
    } cases[] = {{0, "Boot"}, {1, "Game"}, {2, "Services"}, {3, "Towerun"}, {4, "Snowbrawl"}};
    // Boot() goes by position while other tests load scenes by name, so both ways of finding a
    // scene must lead to the same entry.
    for (const auto& c : cases) {
        const pf::SceneInfo* info = engine.FindScene(c.position);
        ASSERT_NE(info, nullptr) << c.position;
        EXPECT_EQ(info->name, c.name);
    }
}

TEST_F(Scenes, TheBarFillsNoFasterThanItsRateAndTheMarkerFollowsIt) {
    Boot();
    CanvasLoading* loading = Loading();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->slider->Value(), 0.f);
    // The marker runs along a 722-unit track centred on zero: x = value × 722 - 361. An empty bar
    // gives -361, a half-full one 0, and 0.93 about 310.
    EXPECT_FLOAT_EQ(loading->character->AnchoredPosition().x, -361.f);
    const float markerY = loading->character->AnchoredPosition().y;
    const double start = pf::Time().time;
    float last = 0.f;
    // The frame limit ends the loop if the main scene never comes; the check after the loop then
    // reports it.
    while (engine.ActiveSceneName() == "Boot" && pf::Time().frameCount < 600) {
        backend.Step();
        // This frame may have switched scenes, and the loading screen is destroyed with its own.
        // Reading the slider after that would follow a dangling pointer.
        if (engine.ActiveSceneName() != "Boot") break;
        const float value = loading->slider->Value();
        const float elapsed = float(pf::Time().time - start);
        // The upper bound is the fill rate times the elapsed time, less the bar's lead, and never
        // below zero. A bar that jumped ahead in one step would break it even if it ended at the
        // right value.
        ASSERT_LE(value, std::max(0.f, CanvasLoading::kFillRate * elapsed - CanvasLoading::kBarLead) + 1e-4f) << elapsed;
        ASSERT_GE(value, last);
        last = value;
        ASSERT_NEAR(loading->character->AnchoredPosition().x, value * 722.f - 361.f, 1e-3f);
        ASSERT_EQ(loading->character->AnchoredPosition().y, markerY);
    }
    EXPECT_EQ(engine.ActiveSceneName(), "Game");
    EXPECT_GE(pf::Time().time - start, 0.99 / CanvasLoading::kFillRate);  // about 4.7 s at least
    // The last value read while the boot scene was still active: the switch comes before the bar
    // looks full.
    EXPECT_NEAR(last, 0.93f, 0.01f);
}

TEST_F(Scenes, TheMainSceneWaitsForAdMediation) {
    bool ready = false;
    // Captures the flag by reference, so setting it later releases the boot. The fixture's
    // destructor clears the hook.
    GameHooks::isMediationInitialize = [&] { return ready; };
    Boot();
    // Ten seconds is about twice what the bar needs, so by then mediation is the only thing still
    // holding the scene back.
    EXPECT_LT(RunUntilGame(Frames(10.f)), 0.0);
    EXPECT_EQ(engine.ActiveSceneName(), "Boot");
    EXPECT_NEAR(Loading()->slider->Value(), 0.93f, 0.01f);
    ready = true;
    // Three frames are enough because the bar has already finished; the wait does not start over.
    EXPECT_GE(RunUntilGame(3), 0.0);
    EXPECT_EQ(Loading(), nullptr);  // the boot screen went with its scene
}

TEST_F(Scenes, TheFirstBootMarkerIsWrittenAndSentOnce) {
    int sent = 0;
    GameHooks::sendStartLoading = [&] { ++sent; };
    pf::Store* store = Prefs::CurrentStore();
    ASSERT_NE(store, nullptr);
    // The key is spelled out here and read through PrefKeys below, which also pins the name it is
    // stored under.
    EXPECT_FALSE(store->HasKey("PRF_LoadTime_Start"));
    Boot();
    backend.Step();
    EXPECT_EQ(sent, 1);
    // The default of -1 lies outside the accepted range of 0 to 59, so a missing value cannot pass
    // as a stamp.
    const float stamp = PrefKeys::PRF_LoadTime_Start.Get(-1.f);
    EXPECT_GE(stamp, 0.f);
    EXPECT_LE(stamp, 59.f);
    // The same store is still open, so the marker found in it must keep the second start from
    // sending again or rewriting the stamp.
    Boot();  // a later start
    backend.Step();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(PrefKeys::PRF_LoadTime_Start.Get(-1.f), stamp);
}

TEST_F(Scenes, TheBallTurnsInRealTimeWhileTheBarWaitsForGameTime) {
    Boot();
    backend.RunFrames(30);
    // The ad start-up sets the time scale itself (consent, then 1 when it is done): pause after it.
    ASSERT_TRUE(backend.RunUntil([] { return AdsManager::Ins() && AdsManager::Ins()->_isAdsSetupDone; }, 600));
    CanvasLoading* loading = Loading();
    pf::Time().timeScale = 0.f;
    const float bar = loading->slider->Value();
    const float angle = loading->rot.x;
    const pf::Vec3 kept = loading->rot;
    backend.RunFrames(60);
    EXPECT_EQ(loading->slider->Value(), bar);
    // The angle decreases, and adding 720 keeps the difference positive across a wrap. From 100
    // down to 200 after wrapping: 100 - 200 + 720 = 620, and 620 mod 360 = 260.
    const float turned = std::fmod(angle - loading->rot.x + 720.f, 360.f);  // the angle wraps at a full turn
    EXPECT_NEAR(turned, 260.f, 0.05f);
    EXPECT_EQ(loading->rot.y, kept.y);
    EXPECT_EQ(loading->rot.z, kept.z);
    const pf::Quat shown = loading->ball->GetTransform()->LocalRotation();
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // its absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(shown, pf::EulerToQuat(loading->rot))), 1.f, 1e-5f);
}

TEST_F(Scenes, OnlyThePersistentServicesSurviveIntoTheMainScene) {
    Boot();
    ASSERT_GE(RunUntilGame(600), 0.0);
    backend.Step();
    // Exactly one of each: none would mean that the service was lost with the boot scene, two that
    // a second copy was left beside it.
    EXPECT_EQ(pf::FindObjectsOfType<MiniGameManager>().size(), 1u);
    EXPECT_EQ(pf::FindObjectsOfType<GCCollecter>().size(), 1u);
    ASSERT_TRUE(MiniGameManager::Instance);
    EXPECT_TRUE(MiniGameManager::Instance->IsScene(Scene::Game));
    ASSERT_NE(GameManager::Ins(), nullptr);
    ASSERT_NE(DataManager::Ins(), nullptr);
    ASSERT_NE(UIManager::Ins(), nullptr);
    ASSERT_NE(AssetHolder::Ins(), nullptr);
    const auto& templates = UIManager::Ins()->UICanvasReferenceDict;
    EXPECT_TRUE(templates.count(UICanvasID::FlashScreen));
    EXPECT_TRUE(templates.count(UICanvasID::Inet));
    EXPECT_EQ(pf::Time().timeScale, 1.f);
}

TEST_F(Scenes, OfflineTheMainSceneOpensPausedBehindTheNoConnectionScreen) {
    // Set before the boot, so the connection is already missing when the main scene first asks.
    online = false;
    Boot();
    ASSERT_GE(RunUntilGame(600), 0.0);
    backend.Step();
    EXPECT_TRUE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::Inet));
    EXPECT_EQ(pf::Time().timeScale, 0.f);
    EXPECT_TRUE(GameManager::Ins()->IsPause);
    // The screen dims the whole game: black at 60 %, over everything but the flash.
    EXPECT_EQ(FullScreenQuads(900, pf::Vec4(0.f, 0.f, 0.f, 0.6f)), 1);
    // Restoring the connection is the only change made: a single frame has to close the screen and
    // let time run again, with no tap.
    online = true;
    backend.Step();
    EXPECT_FALSE(UIManager::Ins()->IsUICanvasOpened(UICanvasID::Inet));
    EXPECT_EQ(pf::Time().timeScale, 1.f);
}

TEST_F(Scenes, TheBootScreenDrawsABrightSkyOverTheWholeScreenAndItsBar) {
    Boot();
    backend.RunFrames(Frames(2.f));
    // The sky is recognised by brightness, not by an exact colour: strong blue, with red and green
    // together above 1. A dark or pure blue backdrop would not count.
    int sky = 0;
    for (const auto& [order, quad] : pf::Draw2D::Frame())
        if (order == 0 && quad.min.x <= 0.5f && quad.min.y <= 0.5f && quad.max.x >= 1079.5f && quad.max.y >= 1919.5f &&
            quad.color.b > 0.9f && quad.color.r + quad.color.g > 1.f)
            ++sky;
    EXPECT_EQ(sky, 1);
    // The fill's width on screen is the bar's value of the 722-unit track.
    const float value = Loading()->slider->Value();
    const pf::RectTransform* fill = nullptr;
    for (pf::Transform* child : Loading()->slider->GetTransform()->Children())
        if (child->Owner()->Name() == "Fill") fill = child->Owner()->GetComponent<pf::RectTransform>();
    ASSERT_NE(fill, nullptr);
    // At 1080×1920 one canvas unit is one pixel, so a bar at 0.5 should be 361 pixels wide.
    EXPECT_NEAR(fill->ScreenRect().Size().x, value * 722.f, 0.5f);
}

TEST_F(Scenes, PlayableScenesFillTheirSlotsAfterTheirManagers) {
    bool holderFirst = false;
    // The slot is called while the scene is being built and records whether the asset holder and
    // UI manager already exist. A level manager placed there may depend on both.
    scenes::Slots(Scene::Towerun).levelManager = [&] { holderFirst = AssetHolder::Ins() && UIManager::Ins(); };
    engine.LoadScene("Towerun");
    engine.ProcessSceneLoads();
    // Slots outlive the test and this one refers to a local variable, so it is emptied as soon as
    // the load is done.
    scenes::Slots(Scene::Towerun).levelManager = {};
    EXPECT_TRUE(holderFirst);
    EXPECT_EQ(pf::FindObjectsOfType<MiniGameManager>().size(), 0u);  // a mini-game brings no switcher
    backend.Step();
    EXPECT_EQ(GameManager::Ins()->currentScene, Scene::Towerun);
}

}  // namespace
