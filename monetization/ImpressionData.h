#pragma once
// The revenue record of one paid impression, handed to analytics (ADS_RevenuePain).
#include <string>

struct ImpressionData {
    std::string CountryCode;       // the country the mediation service reported at start-up
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0.0;          // USD
    std::string AdFormat;          // "interstitial", "video_reward" or "Banner"
};
