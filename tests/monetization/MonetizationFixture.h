#pragma once
// The persistent services as the boot scenes make them (analytics wrapper, mediation wrapper,
// app-open controller, ad facade) over the real local services, in a headless engine with a UI
// (the ad pages are real and their buttons are pressed with the pointer), a settings store and
// event files in a temporary folder. The services' settings start from content/services.json,
// with short latencies so a test runs in a few simulated seconds.
#include "tests/common/TempFolder.h"
#include "data/Prefs.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/AppOpenAdsManager.h"
#include "monetization/MediationManager.h"
#include "monetization/MonetizationHooks.h"
#include "monetization/ServiceObjects.h"
#include "monetization/ServicesConfig.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/Attribution.h"
#include "platform/services/Consent.h"
#include "platform/services/GeoLocation.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceLoop.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace montest {

using testutil::TempFolder;

struct Event {
    std::string name;
    nlohmann::json params;
};

// Every line of a JSON-lines file, in order.
inline std::vector<Event> ReadEvents(const std::string& path, const char* paramsKey = "params") {
    std::vector<Event> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        out.push_back({j.value("event", ""), j.contains(paramsKey) ? j[paramsKey] : nlohmann::json::object()});
    }
    return out;
}

class Services : public ::testing::Test {
protected:
    TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::UiSystem ui;
    pf::ServicePump pump;
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>(pf::Store::Open(folder.File("settings.db")));
    ServicesConfig config;
    bool online = true;

    Services() {
        engine.AddSystem(&pump);
        engine.AddSystem(&ui);
        pf::App::SetHeadless(true);
        pf::App::SetReachabilityProvider([this] {
            return online ? pf::Reachability::ViaLocalAreaNetwork : pf::Reachability::NotReachable;
        });
        ResetServices();
        std::string error;
        EXPECT_TRUE(config.LoadFile(std::string(NUMROLL_SOURCE_DIR) + "/content/services.json", error)) << error;
        config.adNetwork.loadSeconds = 0.5;
        config.adNetwork.interstitialSeconds = 2.0;
        config.adNetwork.rewardedSeconds = 3.0;
        config.adNetwork.appOpenSeconds = 1.0;
        AdsManager::isNoAds = false;
    }
    ~Services() override {
        DestroyAllRoots();
        ResetServices();
        pf::App::SetReachabilityProvider({});
        pf::Time().timeScale = 1.f;
        AdsManager::isNoAds = false;
    }

    // Every object, at once. Through handles: a destruction hook may take other roots with it.
    void DestroyAllRoots() {
        std::vector<pf::Ref<pf::GameObject>> roots;
        for (pf::GameObject* go : engine.Objects())
            if (go && !go->GetTransform()->Parent()) roots.emplace_back(go);
        for (const pf::Ref<pf::GameObject>& root : roots)
            if (pf::GameObject* go = root.Get()) engine.DestroyImmediate(go);
    }

    static void ResetServices() {
        pf::RemoteConfig::Reset();
        pf::GeoLocation::Reset();
        pf::AdNetwork::Reset();
        pf::Consent::Reset();
        pf::ServiceLoop::Clear();
    }

    // Applies `config` and makes the four services; runs until the ad start-up is done.
    void Start(bool waitForSetup = true) {
        config.Apply(folder.Path());
        BuildAdServices();
        InstallMonetizationHooks();
        if (waitForSetup) {
            ASSERT_TRUE(RunUntil([] { return AdsManager::Ins() && AdsManager::Ins()->_isAdsSetupDone; }, Frames(30)));
            // The start-up's app-open ad loads and shows; let it close before the test goes on.
            RunUntil([] { return pf::AdNetwork::Get().IsShowingFullScreen(); }, Frames(2));
            ASSERT_TRUE(RunUntil([] { return !pf::AdNetwork::Get().IsShowingFullScreen(); }, Frames(10)));
        }
    }

    AdsManager& Ads() { return *AdsManager::Ins(); }
    MediationManager& Mediation() { return *MediationManager::Ins(); }

    // Runs until both full-screen units have an ad ready.
    void WaitForAds() {
        ASSERT_TRUE(backend.RunUntil([this] { return Mediation().IsLoadInterstitial() && Mediation().isRewardedVideoAvailable(); },
                                     Frames(10)));
    }
    void Run(float seconds) {
        for (int i = 0; i < Frames(seconds); ++i) Step();
    }
    // Headless frames run far faster than the wall clock; tests that wait for a real web answer
    // pace them, so the answer is not late by the game's clock.
    bool pacedFrames = false;
    void Step() {
        backend.Step();
        if (pacedFrames) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            Step();
            if (condition()) return true;
        }
        return false;
    }
    static int Frames(float seconds) { return int(seconds / pf::HeadlessBackend::kFrameTime + 0.5f); }

    // Presses and releases the pointer on a button, as a player does.
    void Tap(pf::Button* button) {
        ASSERT_NE(button, nullptr);
        backend.Press(ui.ScreenPointOf(button->GetComponent<pf::RectTransform>()));
        backend.Step();
        backend.Release();
        backend.Step();
    }
    // The close button of the shown full-screen ad page.
    pf::Button* CloseButton() {
        for (pf::Button* b : engine.FindObjectsOfType<pf::Button>())
            if (b->Owner()->Name() == "Close") return b;
        return nullptr;
    }

    std::vector<Event> Events() const { return ReadEvents(folder.File("analytics.jsonl")); }
    std::vector<Event> Attribution() const { return ReadEvents(folder.File("attribution.jsonl"), "values"); }
    int Count(const std::string& name) const {
        int n = 0;
        for (const Event& e : Events()) n += e.name == name;
        return n;
    }
    static int CountIn(const std::vector<Event>& events, const std::string& name) {
        int n = 0;
        for (const Event& e : events) n += e.name == name;
        return n;
    }
};

}  // namespace montest
