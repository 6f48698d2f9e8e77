#include "monetization/ServiceObjects.h"

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/AppOpenAdsManager.h"
#include "monetization/MediationManager.h"
#include "platform/core/GameObject.h"

void BuildAnalyticsService() {
    if (!AnalyticsManager::Ins()) pf::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
}

void BuildAdServices() {
    BuildAnalyticsService();
    if (!MediationManager::Ins()) pf::GameObject::Create("MediationManager")->AddComponent<MediationManager>();
    if (!AppOpenAdsManager::Instance()) pf::GameObject::Create("AppOpenAdsManager")->AddComponent<AppOpenAdsManager>();
    if (!AdsManager::Ins()) pf::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
}
