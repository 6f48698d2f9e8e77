/*
 * Loads and shows the interstitial, rewarded, banner and medium-rectangle ads of one mediation
 * service. Setup starts the service once; its initialized event then attaches the handlers of each
 * ad unit and starts the loads. The show functions store the caller's callbacks in members, and
 * the events that follow take them out and run them. A close or a failure asks for the next ad, so
 * one is ready ahead of time. Touch blocking and the clocks that space ads apart live in
 * AdsManager and are updated from here.
 */
#include "monetization/MediationManager.h"

#include "base/Timer.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/AttributionEventRegister.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Attribution.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

pf::Ref<pf::Behaviour> g_ins;

bool Reachable() { return pf::App::InternetReachability() != pf::Reachability::NotReachable; }

pf::AdNetwork& Net() { return pf::AdNetwork::Get(); }

// The facade's unlock, when the facade is there.
void Unlock() {
    if (AdsManager* ads = AdsManager::Ins()) ads->UnlockControl();
}
// After a load failure: lift a touch block that is up, but never resume a game that a screen
// paused while nothing was being shown (loads fail in the background too).
void UnlockIfBlocking() {
    if (AdsManager* ads = AdsManager::Ins(); ads && ads->IsBlocking()) ads->UnlockControl();
}

}  // namespace

MediationManager* MediationManager::Ins() {
    pf::Behaviour* b = g_ins.Get();
    // An instance waiting for destruction counts as gone, so callers stop using it and a new one
    // can register.
    return b && !b->IsDestroyPending() ? static_cast<MediationManager*>(b) : nullptr;
}

void MediationManager::OnCreate() {
    if (Ins() && Ins() != this) {
        pf::Destroy(Owner());
        return;
    }
    g_ins = this;
    pf::SurviveLoads(Owner());
}

void MediationManager::OnDestroy() {
    // A duplicate destroyed by OnCreate also passes here and must not clear the first one's
    // registration.
    if (g_ins.Get() == this) g_ins = {};
}

// The attempt is clamped to 0 to 4 before the power: 1 waits 2 seconds, 3 waits 8, and 4 or more
// wait 16. Zero or less gives 1 second.
float MediationManager::RetryDelay(int attempt) { return std::pow(2.f, float(std::min(4, std::max(0, attempt)))); }

// The ids are read again at each load and show, while the handlers stay attached to the ids read
// at initialization, so units and isIOS must be final before then.
const std::string& MediationManager::InterstitialUnit() const { return isIOS ? units.interstitialIos : units.interstitialAndroid; }
const std::string& MediationManager::RewardedUnit() const { return isIOS ? units.rewardedIos : units.rewardedAndroid; }
const std::string& MediationManager::BannerUnit() const { return isIOS ? units.bannerIos : units.bannerAndroid; }

// --- set-up ------------------------------------------------------------------------------------

void MediationManager::Setup(Action task) {
    // One task is kept at a time: a second call before initialization replaces the task of the
    // first.
    setupTask_ = std::move(task);
    if (setupStarted_) {
        // A second set-up (consent answered twice) only waits for the first.
        if (isInitialized && setupTask_) std::exchange(setupTask_, {})();
        return;
    }
    setupStarted_ = true;
    const pf::Ref<pf::Behaviour> self(this);
    // Added before InitializeSdk so that an early answer is not missed. The Ref covers the case
    // that the manager is gone when the answer comes.
    Net().Initialized() += [self](const pf::SdkConfiguration& config) {
        auto* m = static_cast<MediationManager*>(self.Get());
        if (!m) return;
        pf::Log::Info("MAX SDK Initialized");
        // Has to come before the loads below, because the readiness checks report false until it
        // is set.
        m->isInitialized = true;
        m->countryCode = config.countryCode;
        m->InitializeInterstitialAds();
        m->InitializeRewardedAds();
        m->InitializeBannerAds();
        m->InitializeMRecAds();
        // Runs after all four formats are set up, so the task may show ads. The member is emptied
        // before the call, so a task that calls Setup again is not run a second time by it.
        if (m->setupTask_) std::exchange(m->setupTask_, {})();
    };
    Net().SetUserId(pf::Attribution::DeviceId());
    Net().SetSdkKey(units.sdkKey);
    Net().SetCreativeDebuggerEnabled(false);
    Net().InitializeSdk();
}

// Runs once, from the initialized event. The handlers are added and not removed, so another run
// would double the callbacks, retries and analytics.
void MediationManager::InitializeInterstitialAds() {
    const std::string unit = InterstitialUnit();
    pf::AdUnitEvents& ev = Net().Events(unit);
    const pf::Ref<pf::Behaviour> self(this);
    auto me = [self] { return static_cast<MediationManager*>(self.Get()); };
    ev.loaded += [me](const std::string&, const pf::AdInfo&) {
        if (MediationManager* m = me()) {
            m->interstitialRetryAttempt = 0;
            AnalyticsManager::ads_inter_load();
            AttributionEventRegister::af_inters_api_called();
        }
    };
    ev.loadFailed += [me](const std::string&, const pf::AdError& error) {
        MediationManager* m = me();
        if (!m) return;
        ++m->interstitialRetryAttempt;
        // LoadInterstitial checks the network and the no-ads flag again when the timer fires. If
        // it declines, no load event follows and the retries end; the not-ready branch of
        // ShowInterstitial asks anew.
        Timer::Schedule(m, RetryDelay(m->interstitialRetryAttempt), [me] {
            if (MediationManager* mm = me()) mm->LoadInterstitial();
        });
        pf::Log::Info("Interstitial failed to load: " + error.message);
        UnlockIfBlocking();
        AnalyticsManager::ads_inter_fail("Load Fail: " + error.message);
    };
    ev.displayFailed += [me](const std::string&, const pf::AdError& error, const pf::AdInfo&) {
        MediationManager* m = me();
        if (!m) return;
        m->LoadInterstitial();
        // A failed display also counts as finished, so the caller's game flow goes on without the
        // ad.
        m->RunInterFinish();
        pf::Log::Info("Interstitial failed to display: " + error.message);
        Unlock();
        m->showingVideoAds = false;
        AnalyticsManager::ads_inter_fail("Display Fail: " + error.message);
    };
    ev.hidden += [me](const std::string&, const pf::AdInfo&) {
        MediationManager* m = me();
        if (!m) return;
        Unlock();
        // Zeroed at the show and again here, so the gap to the next ad is counted from the close
        // and the ad's own length does not use it up.
        if (AdsManager* ads = AdsManager::Ins()) ads->_timeWatchAdsInter = 0.f;
        m->LoadInterstitial();
        m->RunInterFinish();
        m->showingVideoAds = false;
    };
    ev.clicked += [me](const std::string&, const pf::AdInfo&) {
        if (MediationManager* m = me()) m->interstitialRetryAttempt = 0;
    };
    ev.displayed += [me](const std::string&, const pf::AdInfo&) {
        MediationManager* m = me();
        if (!m) return;
        m->interstitialRetryAttempt = 0;
        // Lifts the touch block that ShowInterstitial put up for the time until the ad appeared.
        Unlock();
        AnalyticsManager::ads_inter_show();
        AttributionEventRegister::af_inters_displayed();
    };
    // Two handlers listen for the same payment: this one sends the full revenue record, the next a
    // shorter impression event.
    ev.revenuePaid += [me](const std::string&, const pf::AdInfo& info) {
        if (MediationManager* m = me()) m->SendRevenue(info, "interstitial");
    };
    ev.revenuePaid += [me](const std::string& id, const pf::AdInfo& info) {
        if (MediationManager* m = me()) m->OnAdRevenuePaidEvent(id, info);
    };
    // Comes last, so the handlers are in place before the first answer.
    LoadInterstitial();
}

void MediationManager::InitializeRewardedAds() {
    const std::string unit = RewardedUnit();
    pf::AdUnitEvents& ev = Net().Events(unit);
    const pf::Ref<pf::Behaviour> self(this);
    auto me = [self] { return static_cast<MediationManager*>(self.Get()); };
    ev.loaded += [me](const std::string&, const pf::AdInfo&) {
        if (MediationManager* m = me()) {
            m->isVideoLoaded = true;
            m->rewardedRetryAttempt = 0;
            AttributionEventRegister::af_rewarded_api_called();
        }
    };
    ev.loadFailed += [me](const std::string&, const pf::AdError& error) {
        MediationManager* m = me();
        if (!m) return;
        m->isVideoLoaded = false;
        ++m->rewardedRetryAttempt;
        Timer::Schedule(m, RetryDelay(m->rewardedRetryAttempt), [me] {
            if (MediationManager* mm = me()) mm->LoadRewardedAd();
        });
        pf::Log::Info("Rewarded ad failed to load: " + error.message);
        UnlockIfBlocking();
        // A background load has no placement of its own, so the one from the latest ShowRewardedAd
        // is reported.
        AnalyticsManager::ads_reward_fail(m->_rewardPlacement, "Load Fail: " + error.message);
    };
    ev.displayed += [me](const std::string&, const pf::AdInfo&) {
        MediationManager* m = me();
        if (!m) return;
        // Cleared as the video opens, so that a reward can only come from this showing.
        m->recieveReward = false;
        Unlock();
        AnalyticsManager::ads_reward_show(m->_rewardPlacement);
        AttributionEventRegister::af_rewarded_displayed();
    };
    ev.displayFailed += [me](const std::string&, const pf::AdError& error, const pf::AdInfo&) {
        MediationManager* m = me();
        if (!m) return;
        m->LoadRewardedAd();
        // The fail callback is taken out and the finish callback dropped before fail runs. A close
        // event that follows then finds neither, and a new request made inside fail keeps its own
        // callbacks.
        if (Action fail = std::exchange(m->OnRewardAds_Fail, {})) {
            m->OnRewardAds_Finish = {};
            fail();
        }
        m->showingVideoAds = false;
        pf::Log::Info("Rewarded ad failed to display: " + error.message);
        Unlock();
        AnalyticsManager::ads_reward_fail(m->_rewardPlacement, "Display Fail: " + error.message);
    };
    ev.clicked += [](const std::string&, const pf::AdInfo&) { pf::Log::Info("Rewarded ad clicked"); };
    ev.rewardReceived += [me](const std::string&, const pf::AdInfo&) {
        MediationManager* m = me();
        if (!m) return;
        m->recieveReward = true;
        Unlock();
        AnalyticsManager::ads_reward_complete(m->_rewardPlacement);
        AttributionEventRegister::af_rewarded_ad_completed();
    };
    ev.hidden += [me](const std::string&, const pf::AdInfo&) {
        MediationManager* m = me();
        if (!m) return;
        Unlock();
        m->LoadRewardedAd();
        if (AdsManager* ads = AdsManager::Ins()) ads->_timeWatchAds = 0.f;
        // Cleared ahead of the callbacks, so a callback that shows another video leaves the flag
        // set for that one.
        m->showingVideoAds = false;
        // The reward is granted only when the video closes after the reward notification.
        Action finish = std::exchange(m->OnRewardAds_Finish, {});
        // Both callbacks leave their members before either runs. Otherwise a finish callback that
        // calls ShowRewardedAd would have its leftover fail taken for an older request and run as
        // well.
        Action fail = std::exchange(m->OnRewardAds_Fail, {});
        // A video closed before the reward notification arrives here with the flag false and runs
        // fail.
        if (m->recieveReward) {
            m->recieveReward = false;
            if (finish) finish();
        } else if (fail) {
            fail();
        }
    };
    ev.revenuePaid += [me](const std::string&, const pf::AdInfo& info) {
        if (MediationManager* m = me()) m->SendRevenue(info, "video_reward");
    };
    ev.revenuePaid += [me](const std::string& id, const pf::AdInfo& info) {
        if (MediationManager* m = me()) m->OnAdRevenuePaidEvent(id, info);
    };
    LoadRewardedAd();
}

void MediationManager::InitializeBannerAds() {
    const std::string unit = BannerUnit();
    // Just creates the view; it appears when ShowBanner is called.
    Net().CreateView(unit, pf::AdFormat::Banner, pf::AdViewPosition::BottomCenter);
    Net().SetViewExtraParameter(unit, "adaptive_banner", "true");
    Net().SetViewBackground(unit, pf::Vec4(0.f, 0.f, 0.f, 1.f));
    const pf::Ref<pf::Behaviour> self(this);
    Net().Events(unit).revenuePaid += [self](const std::string& id, const pf::AdInfo& info) {
        // Banner payments send the impression event alone, without the SendRevenue record that the
        // other formats add.
        if (auto* m = static_cast<MediationManager*>(self.Get())) m->OnAdRevenuePaidEvent(id, info);
    };
}

void MediationManager::InitializeMRecAds() {
    const std::string unit = MRecUnit();
    Net().CreateView(unit, pf::AdFormat::MRec, pf::AdViewPosition::Centered);
    pf::AdUnitEvents& ev = Net().Events(unit);
    const pf::Ref<pf::Behaviour> self(this);
    auto me = [self] { return static_cast<MediationManager*>(self.Get()); };
    ev.loaded += [](const std::string&, const pf::AdInfo&) { pf::Log::Info("MRec loaded"); };
    // unit is captured as a copy because the handler outlives this function.
    ev.loadFailed += [unit](const std::string&, const pf::AdError& error) {
        pf::Log::Info("MRec failed to load: " + error.message);
        Net().LoadView(unit);
    };
    ev.clicked += [](const std::string&, const pf::AdInfo&) { pf::Log::Info("MRec clicked"); };
    ev.revenuePaid += [me](const std::string&, const pf::AdInfo& info) {
        // The medium rectangle is reported as "Banner", one of the three format names
        // ImpressionData lists.
        if (MediationManager* m = me()) m->SendRevenue(info, "Banner");
    };
    ev.revenuePaid += [me](const std::string& id, const pf::AdInfo& info) {
        if (MediationManager* m = me()) m->OnAdRevenuePaidEvent(id, info);
    };
    ev.expanded += [](const std::string&, const pf::AdInfo&) { pf::Log::Info("MRec expanded"); };
    ev.collapsed += [](const std::string&, const pf::AdInfo&) { pf::Log::Info("MRec collapsed"); };
    Net().LoadView(unit);
}

// --- loading -----------------------------------------------------------------------------------

void MediationManager::LoadInterstitial() {
    // Safe to repeat in the sense of requests: when an interstitial is ready, nothing is sent.
    if (AdsManager::isNoAds || !Reachable() || IsLoadInterstitial()) return;
    Net().Load(InterstitialUnit(), pf::AdFormat::Interstitial);
}

void MediationManager::LoadRewardedAd() {
    // The no-ads flag is not checked here, so rewarded videos go on loading for players who have
    // other ads switched off.
    if (!Reachable() || isRewardedVideoAvailable()) return;
    isVideoLoaded = false;
    Net().Load(RewardedUnit(), pf::AdFormat::Rewarded);
}

// Asks the network itself, not isVideoLoaded, which merely follows the events. isInitialized is
// tested first, so the network is not asked before it has started.
bool MediationManager::isRewardedVideoAvailable() const { return isInitialized && Net().IsReady(RewardedUnit()); }
bool MediationManager::IsLoadInterstitial() const { return isInitialized && Net().IsReady(InterstitialUnit()); }

// --- interstitial ------------------------------------------------------------------------------

// The pending finish runs once and is forgotten, whatever mix of display failure and close the
// service sends afterwards.
void MediationManager::RunInterFinish() {
    // Emptied before the call, so a finish callback may start the next interstitial and store a
    // new one without losing it.
    if (Action finish = std::exchange(OnInter_Finish, {})) finish();
}

// OnFinish means "carry on", not "an ad was seen". It runs at once when ads are off, capped or not
// ready, and otherwise when the ad closes or fails to display.
void MediationManager::ShowInterstitial(const std::string& placement, Action OnFinish) {
    AdsManager* ads = AdsManager::Ins();
    if (AdsManager::isNoAds) {
        if (OnFinish) OnFinish();
        return;
    }
    // Both clocks must have reached their limits. With limits of 30 each, 45 and 20 skip the ad,
    // while 30 and 30 let it through.
    if (ads && (ads->_timeWatchAds < ads->timeWatchAds || ads->_timeWatchAdsInter < ads->timeWatchAdsInter)) {
        if (OnFinish) OnFinish();
        return;
    }
    try {
        // A request still pending (its ad never answered) finishes now, so it is not lost.
        RunInterFinish();
        OnInter_Finish = std::move(OnFinish);
        if (IsLoadInterstitial()) {
            // The block goes up before the request; the displayed, displayFailed and hidden
            // handlers each take it down.
            if (ads) ads->BlockControl();
            AnalyticsManager::ads_inter_click();
            AttributionEventRegister::af_inters_ad_eligible();
            // Set before the ad covers the game, so AppOpenAdsManager can tell the return from
            // this ad from a return from another app.
            showingVideoAds = true;
            if (ads) ads->_timeWatchAdsInter = 0.f;
            AnalyticsManager::ads_inter_show_placement(placement);
            Net().Show(InterstitialUnit(), placement);
        } else {
            // The caller does not wait for the load started here; that ad serves a later request.
            AnalyticsManager::ads_inter_missing(placement);
            LoadInterstitial();
            RunInterFinish();
        }
    } catch (const std::exception& e) {
        pf::Log::Warning(std::string("ShowInterstitial: ") + e.what());
        // Lets the caller go on after an error. If the finish callback itself threw, its member is
        // already empty and it does not run twice.
        RunInterFinish();
    }
}

// --- rewarded ----------------------------------------------------------------------------------

bool MediationManager::ShowRewardedAd(const std::string& placement, Action OnFinish, Action OnFail) {
    AdsManager* ads = AdsManager::Ins();
    try {
        // An older request that never closed counts as failed before it is replaced.
        if (Action older = std::exchange(OnRewardAds_Fail, {})) {
            // Dropped before older runs, so the replaced request cannot be rewarded by the new
            // video.
            OnRewardAds_Finish = {};
            older();
        }
        // Kept because the later display, reward and failure events report it to analytics.
        _rewardPlacement = placement;
        OnRewardAds_Finish = std::move(OnFinish);
        OnRewardAds_Fail = std::move(OnFail);
        recieveReward = false;
        if (isRewardedVideoAvailable()) {
            if (ads) ads->BlockControl();
            AnalyticsManager::ads_reward_click(placement);
            AttributionEventRegister::af_rewarded_ad_eligible();
            showingVideoAds = true;
            Net().Show(RewardedUnit(), placement);
            return true;
        }
        Unlock();
        pf::Log::Warning("Rewarded video not ready: " + placement);
        LoadRewardedAd();
        // Cleared before fail runs; doing it afterwards would wipe the finish callback of a new
        // request made inside fail.
        OnRewardAds_Finish = {};
        if (Action fail = std::exchange(OnRewardAds_Fail, {})) fail();
        return false;
    } catch (const std::exception& e) {
        pf::Log::Warning(std::string("ShowRewardedAd: ") + e.what());
        OnRewardAds_Finish = {};
        if (Action fail = std::exchange(OnRewardAds_Fail, {})) fail();
        return false;
    }
}

// --- banner and medium rectangle ---------------------------------------------------------------

void MediationManager::ShowBanner() {
    if (AdsManager::isNoAds) return;
    Net().ShowView(BannerUnit());
    isBannerShowing = true;
}

void MediationManager::HideBanner() {
    // There is no check of the no-ads flag here, so a banner already up can be removed after ads
    // are switched off.
    Net().HideView(BannerUnit());
    isBannerShowing = false;
}

void MediationManager::ShowMRECsAds(MRECsPosition position) {
    if (isShowMRECsAds) return;  // while on screen it stays where it is
    // Moved while still hidden, so it does not appear in its old place first.
    Net().UpdateViewPosition(MRecUnit(), position);
    Net().ShowView(MRecUnit());
    isShowMRECsAds = true;
}

void MediationManager::HideMRECsAds() {
    if (!isShowMRECsAds) return;
    Net().HideView(MRecUnit());
    isShowMRECsAds = false;
}

void MediationManager::ReShowBanner() {
    // The rectangle goes before the banner returns. With ads switched off, hiding it is all that
    // happens, since ShowBanner returns early.
    HideMRECsAds();
    ShowBanner();
}

// --- revenue -----------------------------------------------------------------------------------

void MediationManager::SendRevenue(const pf::AdInfo& info, const char* format) {
    ImpressionData data;
    data.CountryCode = countryCode;
    data.NetworkName = info.networkName;
    data.AdUnitIdentifier = info.adUnitIdentifier;
    data.Placement = info.placement;
    data.Revenue = info.revenue;
    // The label comes from the calling handler, whereas OnAdRevenuePaidEvent passes on the format
    // the network reported.
    data.AdFormat = format;
    AnalyticsManager::ADS_RevenuePain(data);
}

void MediationManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const pf::AdInfo& info) {
    AnalyticsManager::ad_impression_vexo(info.networkName, adUnitId, info.format, info.revenue);
}
