#pragma once
// App-open ads: one ad loaded ahead from the app-open service and shown when the game starts or,
// when the remote flags allow it, when the player comes back from another app, under the capping
// and overlap rules. A persistent service: the first instance keeps itself across scene loads.
#include "platform/core/Component.h"

#include <cstdint>
#include <string>

class AppOpenAdsManager : public pf::Behaviour {
public:
    static AppOpenAdsManager* Instance();
    // The app-open unit (publisher part "/" unit part); configuration.
    static inline std::string adUnitId = "ca-app-pub-0000000000000000/0000000000";

    bool ad = false;             // an ad is loaded
    bool isShowingAd = false;    // on screen, or closed less than 3 s ago
    std::int64_t switchAppsTime = 0;
    bool dropAOA = false;
    pf::RoutineHandle i_ShowAOA;
    bool _isLoading = false;
    int _timeLoad = 0;
    bool isSetup = false;

    static constexpr float kCappingSeconds = 15.f;    // both facade clocks must be past this
    static constexpr float kShowingHoldSeconds = 3.f; // after a close, before another may show

    void Setup();
    void ShowAOA();
    void DropShowAOA();
    bool IsAdAvailable() const { return ad; }
    void LoadAd();
    void ShowAdIfAvailable();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnAppPause(bool paused) override;

private:
    pf::Routine ShowRoutine();
    void SubscribeOnce();
    bool subscribed_ = false;
};
