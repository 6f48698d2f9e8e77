/*
 * Keeps one app-open ad loaded and shows it on request, with a time limit on the wait for it.
 * Setup hooks the ad unit's events and starts the first load; LoadAd refuses to work before that.
 * ShowAOA starts ShowRoutine, which waits for an ad or the time-out and then leaves the final
 * checks to ShowAdIfAvailable. The network's events drive ad, _isLoading and isShowingAd, which
 * the show path reads.
 */
#include "monetization/AppOpenAdsManager.h"

#include "base/GameHelper.h"
#include "base/Timer.h"
#include "monetization/AdsManager.h"
#include "monetization/MediationManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"

#include <algorithm>
#include <cmath>

namespace {
pf::Ref<pf::Behaviour> g_instance;
pf::AdNetwork& Net() { return pf::AdNetwork::Get(); }
}  // namespace

AppOpenAdsManager* AppOpenAdsManager::Instance() {
    pf::Behaviour* b = g_instance.Get();
    return b && !b->IsDestroyPending() ? static_cast<AppOpenAdsManager*>(b) : nullptr;
}

void AppOpenAdsManager::OnCreate() {
    // A duplicate destroys its own object and returns before touching g_instance, so the first
    // instance stays registered.
    if (Instance() && Instance() != this) {
        pf::Destroy(Owner());
        return;
    }
    g_instance = this;
    pf::SurviveLoads(Owner());
}

void AppOpenAdsManager::OnDestroy() {
    if (g_instance.Get() == this) g_instance = {};
}

// The app-open service starts with the mediation service here (one local network serves both).
void AppOpenAdsManager::Setup() {
    isSetup = true;
    SubscribeOnce();
    pf::AdNetwork& net = Net();
    if (net.IsInitialized()) {
        LoadAd();
        return;
    }
    const pf::Ref<pf::Behaviour> self(this);
    // The handler is added before InitializeSdk so the answer cannot be missed, and it finds the
    // manager through the Ref because it may run after the manager is gone.
    net.Initialized() += [self](const pf::SdkConfiguration&) {
        if (auto* m = static_cast<AppOpenAdsManager*>(self.Get())) m->LoadAd();
    };
    net.InitializeSdk();
}

void AppOpenAdsManager::SubscribeOnce() {
    // Handlers are added and not removed, so a second pass would run each one twice and count
    // every load failure double. They stay bound to the adUnitId read here, so set it before
    // Setup.
    if (subscribed_) return;
    subscribed_ = true;
    const pf::Ref<pf::Behaviour> self(this);
    auto me = [self] { return static_cast<AppOpenAdsManager*>(self.Get()); };
    pf::AdUnitEvents& ev = Net().Events(adUnitId);
    ev.loaded += [me](const std::string&, const pf::AdInfo&) {
        if (AppOpenAdsManager* m = me()) {
            m->_isLoading = false;
            m->ad = true;
            m->_timeLoad = 0;
        }
    };
    ev.loadFailed += [me](const std::string&, const pf::AdError& error) {
        AppOpenAdsManager* m = me();
        if (!m) return;
        m->_isLoading = false;
        ++m->_timeLoad;
        pf::Log::Info("App open ad failed to load: " + error.message);
        // The count is already raised, so failures in a row wait 2, 4, 8 and 16 seconds, and 16
        // from then on.
        const float delay = std::pow(2.f, float(std::min(4, m->_timeLoad)));
        Timer::Schedule(m, delay, [me] {
            if (AppOpenAdsManager* mm = me()) mm->LoadAd();
        });
    };
    ev.displayed += [me](const std::string&, const pf::AdInfo&) {
        if (AppOpenAdsManager* m = me()) m->isShowingAd = true;
        if (AdsManager* ads = AdsManager::Ins()) ads->UnlockControl();
    };
    ev.hidden += [me](const std::string&, const pf::AdInfo&) {
        AppOpenAdsManager* m = me();
        if (!m) return;
        // LoadAd returns at once while ad is true, so the flag has to drop first.
        m->ad = false;
        m->LoadAd();
        Timer::Schedule(m, kShowingHoldSeconds, [me] {
            if (AppOpenAdsManager* mm = me()) mm->isShowingAd = false;
        });
        if (AdsManager* ads = AdsManager::Ins()) ads->UnlockControl();
    };
    ev.displayFailed += [me](const std::string&, const pf::AdError& error, const pf::AdInfo&) {
        AppOpenAdsManager* m = me();
        if (!m) return;
        pf::Log::Info("App open ad failed to show: " + error.message);
        m->ad = false;
        m->LoadAd();
        m->isShowingAd = false;
        if (AdsManager* ads = AdsManager::Ins()) ads->UnlockControl();
    };
    ev.revenuePaid += [](const std::string&, const pf::AdInfo&) { pf::Log::Info("App open ad paid"); };
}

void AppOpenAdsManager::LoadAd() {
    if (ad || _isLoading || !isSetup) return;
    _isLoading = true;
    Net().Load(adUnitId, pf::AdFormat::AppOpen);
}

void AppOpenAdsManager::ShowAOA() {
    const AdsManager* ads = AdsManager::Ins();
    if (AdsManager::isNoAds || (ads && ads->isMkt)) return;
    if (i_ShowAOA) StopRoutine(i_ShowAOA);
    i_ShowAOA = StartRoutine(ShowRoutine());
}

void AppOpenAdsManager::DropShowAOA() {
    if (i_ShowAOA) StopRoutine(i_ShowAOA);
    i_ShowAOA = {};
    dropAOA = true;
}

pf::Routine AppOpenAdsManager::ShowRoutine() {
    LoadAd();
    dropAOA = false;
    // Shared with the timer, which can still fire after DropShowAOA has stopped this routine.
    auto waitOver = std::make_shared<bool>(false);
    const float wait = AdsManager::Ins() ? AdsManager::Ins()->AOAWaitTime : 5.f;
    Timer::Schedule(this, wait, [waitOver] { *waitOver = true; });
    auto loadedOrOver = [this, waitOver] { return *waitOver || ad; };
    co_await pf::WaitUntil{std::move(loadedOrOver)};
    if (!dropAOA) ShowAdIfAvailable();
    i_ShowAOA = {};
}

void AppOpenAdsManager::ShowAdIfAvailable() {
    const AdsManager* ads = AdsManager::Ins();
    const MediationManager* mediation = MediationManager::Ins();
    // Either clock below 15 holds the ad back: at 10 and 40 it is capped, at 15 and 40 it is not.
    const bool capped = ads && (ads->_timeWatchAds < kCappingSeconds || ads->_timeWatchAdsInter < kCappingSeconds);
    if (!ad || capped || isShowingAd || (mediation && mediation->showingVideoAds) || Net().IsShowingFullScreen()) {
        pf::Log::Info("App open ad not shown (capping)");
        return;
    }
    // Set ahead of the displayed event, so a second call in between is refused; hidden (after its
    // hold) and displayFailed bring it down again.
    isShowingAd = true;
    Net().Show(adUnitId, "app_open");
}

void AppOpenAdsManager::OnAppPause(bool paused) {
    if (paused) {
        switchAppsTime = GameHelper::CurrentTimeInSecond();
        return;
    }
    MediationManager* mediation = MediationManager::Ins();
    const AdsManager* ads = AdsManager::Ins();
    const bool showing = mediation && mediation->showingVideoAds;
    // With a limit of 30, leaving at 1000 and returning at 1030 shows an ad, returning at 1029
    // does not. showing is read before the flag is cleared below, so the return from a mediated ad
    // does not count as an app switch.
    if (!showing && ads && ads->AOA_SwitchApps &&
        GameHelper::CurrentTimeInSecond() - switchAppsTime >= ads->AOA_SwitchApps_Seconds)
        ShowAOA();
    // Coming back from a mediated full-screen ad ends that ad's showing state.
    if (mediation && mediation->showingVideoAds) mediation->showingVideoAds = false;
}
