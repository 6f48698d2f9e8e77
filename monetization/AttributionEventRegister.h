#pragma once
// The attribution events of the game: one operation per event, values as text.
#include <string>

class AttributionEventRegister {
public:
    AttributionEventRegister() = delete;

    static void af_level_achieved(const std::string& afLevel);  // "af_level": the won level + 1
    static void af_inters_ad_eligible();
    static void af_inters_api_called();
    static void af_inters_displayed();
    static void af_rewarded_ad_eligible();
    static void af_rewarded_api_called();
    static void af_rewarded_displayed();
    static void af_rewarded_ad_completed();
};
