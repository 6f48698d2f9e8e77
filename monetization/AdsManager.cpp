/*
 * Runs the ad start-up once per session and then stands between the game and the ad services.
 * OnStart launches SetupAds, which waits in turn for the service objects, the remote flags or a
 * timeout, and the mediation set-up that the consent callbacks trigger. After that, ad requests
 * pass through here so that ad-free and isMkt states are honoured and the caller's action runs
 * once. Callbacks handed to the services hold a Ref and look the facade up again, because it may
 * be gone when the answer comes.
 */
#include "monetization/AdsManager.h"

#include "base/GameHelper.h"
#include "base/Timer.h"
#include "data/PrefKeys.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/AppOpenAdsManager.h"
#include "monetization/MediationManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Consent.h"
#include "shell/GameManager.h"

#include <memory>
#include <utility>

namespace {

pf::Ref<pf::Behaviour> g_ins;

// Hosts the facade's start-up: UnlockControl cancels the facade's own timers, and the boot's
// remote-configuration wait must not be one of them, or the boot could wait forever.
class AdsSetupHost final : public pf::Behaviour {};

void SetupAppOpen() {
    if (AppOpenAdsManager* aoa = AppOpenAdsManager::Instance()) aoa->Setup();
}

}  // namespace

// An instance already marked for destruction counts as absent, so a new one can register in
// OnCreate. The cast holds because only OnCreate stores an object in g_ins, and it stores an
// AdsManager.
AdsManager* AdsManager::Ins() {
    pf::Behaviour* b = g_ins.Get();
    return b && !b->IsDestroyPending() ? static_cast<AdsManager*>(b) : nullptr;
}

void AdsManager::OnCreate() {
    // The first live instance wins; a later one destroys its own object and never reaches the
    // registration below.
    if (Ins() && Ins() != this) {
        pf::Destroy(Owner());
        return;
    }
    g_ins = this;
    pf::SurviveLoads(Owner());
    Base_Ball_Addiction_Unlock_Gap = 3;
}

void AdsManager::OnDestroy() {
    // A refused duplicate must not clear the reference to the instance that stays.
    if (g_ins.Get() == this) g_ins = {};
}

void AdsManager::OnStart() {
    // Keeps an unregistered duplicate from running the start-up a second time.
    if (Ins() != this) return;
    SetupHost()->StartRoutine(SetupAds());
}

// Creates the host on first use, as a child of this object, and hands out the same one afterwards,
// so the start-up routine and its timer share one owner.
pf::Behaviour* AdsManager::SetupHost() {
    if (pf::Behaviour* host = setupHost_.Get()) return host;
    pf::GameObject* go = pf::GameObject::Create("AdsSetup", GetTransform());
    auto* host = go->AddComponent<AdsSetupHost>();
    setupHost_ = host;
    return host;
}

void AdsManager::OnUpdate() {
    // SetupAds gives both counters their starting values, and they grow only once it has finished.
    if (!_isAdsSetupDone) return;
    const float dt = pf::Time().deltaTime;
    _timeWatchAds += dt;
    _timeWatchAdsInter += dt;
}

// Missing keys take the current time and day as defaults, so on a first run today - dayLastOpen is
// 0 and daysPlayed stays 0. Writing the values back fixes the install time for later starts.
void AdsManager::ReadInstallCounters() {
    isNoAds = PrefKeys::NoAds.Get(0) == 1;
    const int now = int(GameHelper::CurrentTimeInSecond());
    const int today = GameHelper::GetDayNow();
    timeInstall = PrefKeys::timeInstall.Get(now);
    timeLastOpen = PrefKeys::timeLastOpen.Get(now);
    dayLastOpen = PrefKeys::dayLastOpen.Get(today);
    daysPlayed = PrefKeys::daysPlayed.Get(0);
    if (today - dayLastOpen > 0) ++daysPlayed;
    PrefKeys::NoAds.Set(isNoAds ? 1 : 0);
    PrefKeys::timeInstall.Set(timeInstall);
    PrefKeys::timeLastOpen.Set(timeLastOpen);
    PrefKeys::dayLastOpen.Set(dayLastOpen);
    PrefKeys::daysPlayed.Set(daysPlayed);
}

pf::Routine AdsManager::SetupAds() {
    _isAdsSetupDone = false;
    canShowAds = true;
    _timeWatchAds = timeWatchAds;
    _timeWatchAdsInter = timeWatchAdsInter;
    ReadInstallCounters();
    AOA_FirstOpen = true;
    AOA_SessionStart = true;
    setupStarted_ = true;

    auto servicesExist = [] { return AppOpenAdsManager::Instance() && MediationManager::Ins() && AnalyticsManager::Ins(); };
    co_await pf::WaitUntil{std::move(servicesExist)};

    // Cleared before the consent request, since the answer leads to the callback that sets it;
    // clearing it afterwards could wipe out a quick answer and leave the last wait hanging.
    IsMediationInitialize = false;
    const pf::Ref<pf::Behaviour> self(this);
    pf::Consent::RequestInfoUpdate([self](const std::string& error) {
        if (auto* ads = static_cast<AdsManager*>(self.Get())) ads->OnConsentInfoUpdated(error);
    });

    // Shared ownership keeps the flag alive for both the timer and the wait, whichever is dropped
    // last.
    auto remoteWaitOver = std::make_shared<bool>(false);
    Timer::Schedule(SetupHost(), kRemoteConfigWait, [remoteWaitOver] { *remoteWaitOver = true; });
    auto flagsOrTimeout = [remoteWaitOver] {
        const AnalyticsManager* analytics = AnalyticsManager::Ins();
        return *remoteWaitOver || (analytics && analytics->is_remote_config_done);
    };
    // Ends on the fetched flags or after kRemoteConfigWait, whichever comes first, so a failed
    // fetch only delays the boot.
    co_await pf::WaitUntil{std::move(flagsOrTimeout)};
    auto mediationReady = [self] {
        const auto* ads = static_cast<AdsManager*>(self.Get());
        return !ads || ads->IsMediationInitialize;
    };
    // This wait has no timeout: it depends on every consent outcome reaching SetupMediation.
    co_await pf::WaitUntil{std::move(mediationReady)};

    // Undoes the kConsentTimeScale set while the consent form was loading or showing. Mediation is
    // set up only after the form is dismissed, so the form is over by now.
    pf::Time().timeScale = 1.f;
    const bool firstStart = !PrefKeys::FirstGame.Has();
    // Both flags were set to true before the waits, so the app-open ad is skipped only if the
    // relevant one was cleared meanwhile.
    if (firstStart ? AOA_SessionStart : AOA_FirstOpen) ShowAOA();
    // Written after the choice above, or a first start would be taken for a later one.
    PrefKeys::FirstGame.Set(1);
    if (!isMkt && !isNoAds) ShowBanner();
    _isAdsSetupDone = true;
}

// --- consent -----------------------------------------------------------------------------------

void AdsManager::SetupMediation() {
    // The callback given to Setup is what releases the last wait in SetupAds.
    const pf::Ref<pf::Behaviour> self(this);
    if (MediationManager* mediation = MediationManager::Ins())
        mediation->Setup([self] {
            if (auto* ads = static_cast<AdsManager*>(self.Get())) ads->IsMediationInitialize = true;
        });
    else
        pf::Log::Error("AdsManager: no mediation wrapper to set up");
}

// An error here skips the form but still sets up both ad services, so the boot goes on without a
// consent answer.
void AdsManager::OnConsentInfoUpdated(const std::string& error) {
    if (!error.empty()) {
        pf::Log::Error("CONSENT ERROR " + error);
        SetupAppOpen();
        SetupMediation();
        return;
    }
    pf::Time().timeScale = kConsentTimeScale;
    const pf::Ref<pf::Behaviour> self(this);
    pf::Consent::LoadAndShowConsentFormIfRequired([self](const std::string& formError) {
        if (auto* ads = static_cast<AdsManager*>(self.Get())) ads->OnConsentFormDismissed(formError);
    });
}

// App-open ads are set up after a form error or when consent allows requests. Mediation is set up
// in every case, because SetupAds waits for it.
void AdsManager::OnConsentFormDismissed(const std::string& error) {
    if (!error.empty()) {
        pf::Log::Error("FORM ERROR " + error);
        SetupAppOpen();
    } else if (pf::Consent::CanRequestAds()) {
        SetupAppOpen();
    }
    SetupMediation();
}

bool AdsManager::IsPrivacyOptionRequired() const { return pf::Consent::IsPrivacyOptionsRequired(); }

void AdsManager::ShowPrivacyOptionsForm(pf::Ref<pf::GameObject> privacyButton) {
    pf::Consent::ShowPrivacyOptionsForm([privacyButton](const std::string& error) {
        if (!error.empty()) pf::Log::Error("Error showing privacy options form with error: " + error);
        // The requirement is asked again after the form closes, and the button may have been
        // destroyed by then.
        if (pf::GameObject* button = privacyButton.Get()) button->SetActive(pf::Consent::IsPrivacyOptionsRequired());
    });
}

// --- ads ---------------------------------------------------------------------------------------

void AdsManager::ShowInterstitial(const std::string& placement, Action OnFinish) {
    // Whatever the services answer, the caller's action runs once.
    auto once = std::make_shared<Action>(std::move(OnFinish));
    const pf::Ref<pf::Behaviour> self(this);
    // The action is moved out before it is called, so a repeated answer finds it empty and only
    // unlocks control again.
    Action finish = [once, self] {
        if (Action f = std::exchange(*once, {})) f();
        if (auto* ads = static_cast<AdsManager*>(self.Get())) ads->UnlockControl();
    };
    MediationManager* mediation = MediationManager::Ins();
    if (isNoAds || !canShowAds || isMkt || !mediation) {
        finish();
        return;
    }
    mediation->ShowInterstitial(placement, std::move(finish));
}

// With isMkt the reward is granted without an ad. isNoAds is not checked, so ad-free players still
// watch rewarded ads.
void AdsManager::ShowRewardedAd(const std::string& nameEvent, Action OnFinish, Action OnFail) {
    if (isMkt) {
        if (OnFinish) OnFinish();
        return;
    }
    // Exactly one of the two runs, once.
    auto pending = std::make_shared<std::pair<Action, Action>>(std::move(OnFinish), std::move(OnFail));
    const pf::Ref<pf::Behaviour> self(this);
    // Both actions are emptied before either runs. If the service reports a reward and then a
    // failure, the first call runs success and the second finds nothing left to run, so failure
    // never follows a reward.
    auto settle = [pending, self](bool rewarded) {
        Action success = std::exchange(pending->first, {});
        Action failure = std::exchange(pending->second, {});
        if (!success && !failure && !self.Get()) return;
        if (rewarded && success) success();
        if (!rewarded && failure) failure();
        if (auto* ads = static_cast<AdsManager*>(self.Get())) ads->UnlockControl();
    };
    MediationManager* mediation = MediationManager::Ins();
    if (!mediation) {
        settle(false);
        return;
    }
    mediation->ShowRewardedAd(nameEvent, [settle] { settle(true); }, [settle] { settle(false); });
}

void AdsManager::ShowBanner() {
    if (isNoAds) return;
    if (MediationManager* mediation = MediationManager::Ins()) mediation->ShowBanner();
}

void AdsManager::BlockControl() {
    if (pf::GameObject* panel = panelBlockControl.Get()) panel->SetActive(true);
    blocking_ = true;
    // A fallback that lifts the block after kBlockSeconds if no ad answer does so sooner.
    Timer::SchedulePro(this, kBlockSeconds, [this] { UnlockControl(); });
}

void AdsManager::UnlockControl() {
    // Stops every routine on this component, including the pending BlockControl timer. Anything
    // that must outlast an ad belongs on another host, as the start-up does.
    StopAllRoutines();
    blocking_ = false;
    if (GameManager* game = GameManager::Ins()) game->UnpauseGame();
    if (pf::GameObject* panel = panelBlockControl.Get()) panel->SetActive(false);
}

void AdsManager::ShowAOA() {
    if (AppOpenAdsManager* aoa = AppOpenAdsManager::Instance()) aoa->ShowAOA();
}

void AdsManager::DropAOA() {
    if (AppOpenAdsManager* aoa = AppOpenAdsManager::Instance()) aoa->DropShowAOA();
}
