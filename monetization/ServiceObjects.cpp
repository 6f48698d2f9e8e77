/*
 * Creates the persistent service objects, asking for an existing instance first, so a repeated
 * call builds nothing for a service that is already up.
 */
#include "monetization/ServiceObjects.h"

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/AppOpenAdsManager.h"
#include "monetization/CDPR_CCPA.h"
#include "monetization/MediationManager.h"
#include "monetization/ServicesConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void BuildAnalyticsService() {
    if (!AnalyticsManager::Ins()) pf::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
}

void BuildAdServices() {
    // Analytics comes before the ad objects, so a caller of this function need not build it
    // separately.
    BuildAnalyticsService();
    if (!MediationManager::Ins()) pf::GameObject::Create("MediationManager")->AddComponent<MediationManager>();
    if (!AppOpenAdsManager::Instance()) pf::GameObject::Create("AppOpenAdsManager")->AddComponent<AppOpenAdsManager>();
    if (!AdsManager::Ins()) pf::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    // QA and builds for regions that ask for it show the privacy notice over the first screens.
    if (ServicesConfig::Current().geolocation.regionScreenAtStart && !CDPR_CCPA::Ins()) {
        // The notice is kept across scene loads through its owner, so leaving the first scene does
        // not remove it.
        CDPR_CCPA* screen = CDPR_CCPA::Build();
        screen->setupOnStart = true;
        pf::SurviveLoads(screen->Owner());
    }
}
