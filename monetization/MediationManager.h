#pragma once
// The mediation wrapper: owns the ad service's units (interstitial, rewarded, banner, medium
// rectangle), loads them with retry, turns the service's notifications into the game's flow and
// sends the analytics and attribution events around each ad. Screens reach it for the banner
// and the medium rectangle; everything else goes through AdsManager.
//
// A persistent service like the facade: the first instance keeps itself across scene loads.
#include "monetization/ImpressionData.h"
#include "platform/core/Component.h"
#include "platform/services/AdNetwork.h"

#include <functional>
#include <string>

// The service's configuration: the SDK key and one unit per ad kind and platform. The values
// come from the services settings (content/services.json); the key is never logged.
struct MediationUnits {
    std::string sdkKey;
    std::string interstitialAndroid = "0a1b2c3d4e5f6a7b";
    std::string rewardedAndroid = "1b2c3d4e5f6a7b8c";
    std::string bannerAndroid = "2c3d4e5f6a7b8c9d";
    std::string interstitialIos = "3d4e5f6a7b8c9d0e";
    std::string rewardedIos = "4e5f6a7b8c9d0e1f";
    std::string bannerIos = "5f6a7b8c9d0e1f2a";
    std::string mrec = "6a7b8c9d0e1f2a3b";
    std::string vendorName = "LocalMediation";  // "ad_platform" of the revenue events
};

// Where a screen puts the medium rectangle.
using MRECsPosition = pf::AdViewPosition;

class MediationManager : public pf::Behaviour {
public:
    using Action = std::function<void()>;

    static MediationManager* Ins();
    static inline MediationUnits units;

    Action OnRewardAds_Finish;
    Action OnRewardAds_Fail;
    Action OnInter_Finish;
    bool isBannerShowing = false;
    bool isVideoLoaded = false;
    bool recieveReward = false;
    bool showingVideoAds = false;  // a full-screen ad is on screen
    bool isShowMRECsAds = false;
    bool isIOS = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    std::string _rewardPlacement;
    bool isInitialized = false;
    std::string countryCode;  // from the service's configuration

    // Initialises the service; runs `task` once it reports initialised.
    void Setup(Action task);
    void ShowInterstitial(const std::string& placement, Action OnFinish);
    // True when a video was started.
    bool ShowRewardedAd(const std::string& placement, Action OnFinish, Action OnFail);
    bool isRewardedVideoAvailable() const;
    bool IsLoadInterstitial() const;
    void ShowBanner();
    void HideBanner();
    void ShowMRECsAds(MRECsPosition position);
    void HideMRECsAds();
    void ReShowBanner();

    // The retry delay after `attempt` consecutive load failures: 2^min(4, attempt) seconds.
    static float RetryDelay(int attempt);

    const std::string& InterstitialUnit() const;
    const std::string& RewardedUnit() const;
    const std::string& BannerUnit() const;
    const std::string& MRecUnit() const { return units.mrec; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void RunInterFinish();
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const pf::AdInfo& info);
    void SendRevenue(const pf::AdInfo& info, const char* format);

    Action setupTask_;
    bool setupStarted_ = false;
};
