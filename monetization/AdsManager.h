#pragma once
// The ad facade. Screens never talk to the ad services: they call ShowInterstitial or
// ShowRewardedAd with a placement name and completion actions, and the facade applies the game's
// rules (ad-free flag, marketing mode, time capping), blocks touches while an ad opens and
// resumes the game when any ad flow ends. It also runs the ad start-up (install and day
// counters, consent, mediation, the first app-open ad and the banner) and holds the remote flags
// that gameplay reads.
//
// A persistent service: the first instance keeps itself across scene loads, a later one destroys
// its own object. Everything runs on the main thread.
//
//   AdsManager* ads = AdsManager::Ins();
//   ads->ShowRewardedAd("Claim more money endgame", [] { /* grant */ }, [] { /* restore buttons */ });
//   ads->ShowInterstitial("End game ", [] { GameManager::Ins()->UnpauseGame(); });
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <functional>
#include <string>

class AdsManager : public pf::Behaviour {
public:
    using Action = std::function<void()>;

    static AdsManager* Ins();

    // --- flags and counters ----------------------------------------------------------------------
    static inline bool isNoAds = false;  // "NoAds" = 1: no interstitials, banner or app-open ads
    int timeInstall = 0;
    int timeLastOpen = 0;
    int daysPlayed = 0;
    int dayLastOpen = 0;
    bool isMkt = false;                 // marketing mode (cheat panel)
    bool canShowAds = false;            // set true at start
    float timeWatchAds = 15.f;          // after a rewarded video closed, before an interstitial
    float timeWatchAdsInter = 15.f;     // between interstitials
    float AOAWaitTime = 5.f;
    bool isShowAdsInLv1_2 = true;
    bool isCDPR_CCPA = false;
    pf::Ref<pf::GameObject> panelBlockControl;  // swallows touches while an ad opens

    // --- remote flags (remote configuration overwrites them) ------------------------------------
    bool AOA_FirstOpen = false;
    bool AOA_SessionStart = false;
    bool AOA_SwitchApps = false;
    long long AOA_SwitchApps_Seconds = 0;
    bool Inter_Alphabet_exit = false;
    bool Inter_Ball_exit = false;
    bool Is_One_Shot_Obstacle = false;
    long long Base_Ball_Addiction_Unlock_Gap = 0;  // 3 once created
    bool Is_Speed_Up_On_Road = false;
    int Speed_up_on_running_level_threshold = 0;
    bool Is_Unlock_Item_On_Trial = false;
    bool Is_App_Review = false;
    bool IS_Permanent_Speed_Up = false;
    bool Is_SlowDown_On_Bumper = false;
    int Random_Cost = 500;
    bool IsConsent = false;

    // --- capping clocks and start-up state -------------------------------------------------------
    float _timeWatchAds = 0.f;       // since the last rewarded video closed
    float _timeWatchAdsInter = 0.f;  // since the last interstitial was shown or closed
    bool _isAdsSetupDone = false;
    bool IsMediationInitialize = false;

    static constexpr float kBlockSeconds = 2.f;        // the touch block lifts itself after this
    static constexpr float kRemoteConfigWait = 2.f;    // scaled seconds the start-up waits for flags
    static constexpr float kConsentTimeScale = 0.0912f;

    // --- ads -------------------------------------------------------------------------------------
    // OnFinish runs exactly once, whether or not an ad was shown.
    void ShowInterstitial(const std::string& placement, Action OnFinish = {});
    // Exactly one of OnFinish (reward earned) and OnFail runs per request.
    void ShowRewardedAd(const std::string& nameEvent, Action OnFinish = {}, Action OnFail = {});
    void ShowBanner();
    void BlockControl();
    void UnlockControl();
    // A touch block is up (between BlockControl and UnlockControl).
    bool IsBlocking() const { return blocking_; }
    void ShowAOA();
    void DropAOA();

    // --- consent ---------------------------------------------------------------------------------
    void OnConsentInfoUpdated(const std::string& error);
    bool IsPrivacyOptionRequired() const;
    // Shows the privacy-options form; `privacyButton` (optional) stays visible only while the
    // options are still required.
    void ShowPrivacyOptionsForm(pf::Ref<pf::GameObject> privacyButton = {});

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    pf::Routine SetupAds();
    void ReadInstallCounters();
    void OnConsentFormDismissed(const std::string& error);
    void SetupMediation();
    pf::Behaviour* SetupHost();

    pf::Ref<pf::Behaviour> setupHost_;
    bool blocking_ = false;

public:
    // The start-up has begun (remote flags read before it would be overwritten by its step 5).
    bool setupStarted_ = false;  // hosts the start-up, which UnlockControl must not cancel
};
