/*
 * Sends named events to the attribution service, one call per function, and keeps no state.
 */
#include "monetization/AttributionEventRegister.h"

#include "platform/services/Attribution.h"

void AttributionEventRegister::af_level_achieved(const std::string& afLevel) {
    // The text goes out unchanged; adding 1 to the won level is left to the caller.
    pf::Attribution::LogEvent("af_level_achieved", {{"af_level", afLevel}});
}
void AttributionEventRegister::af_inters_ad_eligible() { pf::Attribution::LogEvent("af_inters_ad_eligible"); }
// MediationManager sends this from the interstitial's loaded event, so there it counts finished
// loads, not requests.
void AttributionEventRegister::af_inters_api_called() { pf::Attribution::LogEvent("af_inters_api_called"); }
void AttributionEventRegister::af_inters_displayed() { pf::Attribution::LogEvent("af_inters_displayed"); }
void AttributionEventRegister::af_rewarded_ad_eligible() { pf::Attribution::LogEvent("af_rewarded_ad_eligible"); }
void AttributionEventRegister::af_rewarded_api_called() { pf::Attribution::LogEvent("af_rewarded_api_called"); }
void AttributionEventRegister::af_rewarded_displayed() { pf::Attribution::LogEvent("af_rewarded_displayed"); }
void AttributionEventRegister::af_rewarded_ad_completed() { pf::Attribution::LogEvent("af_rewarded_ad_completed"); }
