#pragma once
// The settings of the outside services (content/services.json): ad units and the SDK key, the
// local ad network's behaviour, consent answers, analytics files, the remote-configuration
// source and the geolocation endpoint. QA overrides some of them from the command line. Apply()
// hands them to the services; the SDK key is passed on and never logged.
#include "monetization/MediationManager.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Consent.h"
#include "platform/services/RemoteConfig.h"

#include <optional>
#include <string>

struct GeolocationSettings {
    std::string url;
    double timeoutSeconds = 3.0;
    std::size_t maxBytes = 16 * 1024;
    bool regionScreenAtStart = false;
};

struct ServicesConfig {
    static constexpr const char* kFile = "services.json";

    MediationUnits units;
    std::string appOpenUnit;
    pf::AdNetworkSettings adNetwork;
    pf::ConsentSettings consent;
    pf::AnalyticsSettings analytics;
    pf::AttributionSettings attribution;
    pf::RemoteConfigSettings remoteConfig;
    GeolocationSettings geolocation;
    std::string privacyPolicyUrl;

    // False with `error` naming the file, the field and what was expected.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, const std::string& fileName, std::string& error);

    // Hands the settings to every service; event files go to `dataFolder`.
    void Apply(const std::string& dataFolder) const;

    static ServicesConfig& Current();
};

// What QA can change from the command line (unset: the file's value).
struct ServicesOverrides {
    std::optional<double> fillRate;
    std::optional<bool> failLoads;
    std::optional<bool> failDisplays;
    std::optional<double> adSeconds;      // every full-screen countdown
    std::optional<std::string> consentError;
    std::optional<bool> consentForm;
    std::optional<std::string> remoteConfig;
    std::optional<double> remoteTimeout;
    std::optional<std::string> geolocationUrl;
    std::optional<bool> regionScreen;
    std::optional<bool> debugAnalytics;

    void ApplyTo(ServicesConfig& config) const;
};
