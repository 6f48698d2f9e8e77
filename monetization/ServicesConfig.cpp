/*
 * Turns the services' JSON settings into a ServicesConfig and hands the result to the ad, consent,
 * analytics, attribution and remote-configuration services. LoadFile() reads the text; LoadText()
 * fills a copy of the object section by section through Section readers, which check types, ranges
 * and unknown names. The readers share one error string: the first problem stays in it, later
 * reads do nothing, and the object is replaced only when no problem was found. Overrides belong
 * between loading and Apply(), since a load writes the file's values over them and Apply() passes
 * on whatever stands at that moment.
 */
#include "monetization/ServicesConfig.h"

#include "platform/core/PrintableName.h"
#include "monetization/AppOpenAdsManager.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace {

using nlohmann::json;

// Reads the fields of one object of the file, checking types and that no unknown field is there
// (a misspelt setting would otherwise be silently ignored).
class Section {
public:
    // Keeps references to `file` and `error` and a pointer into `parent`, so all three must
    // outlive the reader. With a missing or mistyped section obj_ stays null and every read below
    // leaves its target as it was.
    Section(const json& parent, const char* name, const std::string& file, std::string& error)
        : file_(file), path_(name), error_(error) {
        const auto it = parent.find(name);
        if (it == parent.end()) return;  // a missing section keeps every default
        if (!it->is_object()) Fail("", "an object");
        else obj_ = &*it;
    }

    void Text(const char* key, std::string& out) {
        if (const json* v = Find(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else Fail(key, "a string");
        }
    }
    void Flag(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else Fail(key, "true or false");
        }
    }
    // Both bounds are allowed values, and a JSON integer is accepted too: 1 is a valid fillRate.
    // On failure `out` keeps its old value.
    void Number(const char* key, double& out, double min, double max) {
        if (const json* v = Find(key)) {
            if (v->is_number() && v->get<double>() >= min && v->get<double>() <= max) out = v->get<double>();
            else Fail(key, "a number from " + Short(min) + " to " + Short(max));
        }
    }
    // A number written with a fraction, even 3.0, is refused, because the parser stores it as
    // floating point. The range is checked as long long before the cast to the field's own type.
    template <class Int>
    void Whole(const char* key, Int& out, long long min, long long max) {
        if (const json* v = Find(key)) {
            if (v->is_number_integer() && v->get<long long>() >= min && v->get<long long>() <= max)
                out = static_cast<Int>(v->get<long long>());
            else Fail(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        }
    }
    // Must come after the section's last read: a key counts as known because a read asked for it.
    // Called earlier, it would report valid settings as unknown.
    void CheckNoOthers() {
        if (!obj_ || !error_.empty()) return;
        for (const auto& [key, value] : obj_->items())
            if (!seen_.count(key)) Fail(PrintableName(key), "a known setting (no such setting)");
    }

private:
    // Notes the key as known even when the file leaves it out. Once an error is set it returns
    // null, which turns the remaining reads into no-ops.
    const json* Find(const char* key) {
        seen_.insert(key);
        if (!obj_ || !error_.empty()) return nullptr;
        const auto it = obj_->find(key);
        return it == obj_->end() ? nullptr : &*it;
    }
    // The first error wins, so the message names the earliest problem in reading order. A fillRate
    // of 2 gives: field "adNetwork.fillRate": expected a number from 0 to 1.
    void Fail(const std::string& key, const std::string& expected) {
        if (!error_.empty()) return;
        error_ = file_ + ": field \"" + path_ + (key.empty() ? "" : "." + key) + "\": expected " + expected;
    }
    // Stream formatting drops trailing zeros: 0.1 prints as 0.1, where std::to_string would give
    // 0.100000.
    static std::string Short(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    const std::string& file_;
    std::string path_;
    std::string& error_;
    const json* obj_ = nullptr;
    std::set<std::string> seen_;
};

}  // namespace

// One shared instance, made on the first call, so it is ready even for a caller that runs during
// static initialisation.
ServicesConfig& ServicesConfig::Current() {
    static ServicesConfig config;
    return config;
}

bool ServicesConfig::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read (expected the services settings)";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, error);
}

bool ServicesConfig::LoadText(const std::string& text, const std::string& file, std::string& error) {
    error.clear();
    // With exceptions off, a syntax error comes back as a discarded value, which the next test
    // reports the same way as a document that isn't an object.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = file + ": expected a JSON object of service settings";
        return false;
    }
    // Fill a copy, so a file that fails halfway leaves this object untouched. As the copy starts
    // from the present values, a field the file omits keeps what it has now, which after an
    // earlier load may differ from the built-in default.
    ServicesConfig c = *this;
    constexpr long long kMaxFile = 1ll << 30;

    Section m(doc, "mediation", file, error);
    m.Text("sdkKey", c.units.sdkKey);
    m.Text("vendor", c.units.vendorName);
    m.Text("interstitialAndroid", c.units.interstitialAndroid);
    m.Text("rewardedAndroid", c.units.rewardedAndroid);
    m.Text("bannerAndroid", c.units.bannerAndroid);
    m.Text("interstitialIos", c.units.interstitialIos);
    m.Text("rewardedIos", c.units.rewardedIos);
    m.Text("bannerIos", c.units.bannerIos);
    m.Text("mrec", c.units.mrec);
    m.Text("appOpen", c.appOpenUnit);
    m.CheckNoOthers();

    Section a(doc, "adNetwork", file, error);
    a.Number("initSeconds", c.adNetwork.initSeconds, 0, 600);
    a.Number("loadSeconds", c.adNetwork.loadSeconds, 0, 600);
    a.Number("fillRate", c.adNetwork.fillRate, 0, 1);
    a.Flag("failLoads", c.adNetwork.failLoads);
    a.Flag("failDisplays", c.adNetwork.failDisplays);
    a.Number("interstitialSeconds", c.adNetwork.interstitialSeconds, 0, 600);
    a.Number("rewardedSeconds", c.adNetwork.rewardedSeconds, 0, 600);
    a.Number("appOpenSeconds", c.adNetwork.appOpenSeconds, 0, 600);
    a.Number("revenuePerImpression", c.adNetwork.revenuePerImpression, 0, 1000);
    a.Text("networkName", c.adNetwork.networkName);
    a.Text("countryCode", c.adNetwork.countryCode);
    a.CheckNoOthers();

    Section k(doc, "consent", file, error);
    k.Number("updateSeconds", c.consent.updateSeconds, 0, 600);
    k.Text("updateError", c.consent.updateError);
    k.Flag("formRequired", c.consent.formRequired);
    k.Text("formError", c.consent.formError);
    k.Flag("privacyOptionsRequired", c.consent.privacyOptionsRequired);
    k.Flag("canRequestAds", c.consent.canRequestAds);
    k.Number("headlessFormSeconds", c.consent.headlessFormSeconds, 0, 600);
    k.CheckNoOthers();

    Section an(doc, "analytics", file, error);
    an.Whole("maxBytes", c.analytics.maxBytes, 1024, kMaxFile);
    an.Whole("keptFiles", c.analytics.keptFiles, 1, 100);
    an.Text("dependencyError", c.analytics.dependencyError);
    an.Flag("debugBuild", c.analytics.debugBuild);
    an.CheckNoOthers();

    Section at(doc, "attribution", file, error);
    at.Whole("maxBytes", c.attribution.maxBytes, 1024, kMaxFile);
    at.Whole("keptFiles", c.attribution.keptFiles, 1, 100);
    at.CheckNoOthers();

    Section r(doc, "remoteConfig", file, error);
    r.Text("source", c.remoteConfig.source);
    r.Number("timeoutSeconds", c.remoteConfig.timeoutSeconds, 0.1, 120);
    // The upper limit is 16 × 2^20 = 16,777,216 bytes.
    r.Whole("maxBytes", c.remoteConfig.maxBytes, 64, 16ll << 20);
    r.Flag("verifyTls", c.remoteConfig.verifyTls);
    r.CheckNoOthers();

    Section g(doc, "geolocation", file, error);
    g.Text("url", c.geolocation.url);
    g.Number("timeoutSeconds", c.geolocation.timeoutSeconds, 0.1, 120);
    g.Whole("maxBytes", c.geolocation.maxBytes, 64, 16ll << 20);
    g.Flag("regionScreenAtStart", c.geolocation.regionScreenAtStart);
    g.CheckNoOthers();

    if (error.empty()) {
        // A plain string at the top level, so no Section reads it and its type is checked by hand.
        const auto it = doc.find("privacyPolicyUrl");
        if (it != doc.end() && !it->is_string()) error = file + ": field \"privacyPolicyUrl\": expected a string";
        else if (it != doc.end()) c.privacyPolicyUrl = it->get<std::string>();
    }
    // The names here must match the sections read above plus privacyPolicyUrl. A new section that
    // is missing from this list would be refused as unknown.
    if (error.empty())
        for (const auto& [key, value] : doc.items())
            if (key != "mediation" && key != "adNetwork" && key != "consent" && key != "analytics" &&
                key != "attribution" && key != "remoteConfig" && key != "geolocation" && key != "privacyPolicyUrl") {
                error = file + ": field \"" + PrintableName(key) + "\": expected a known section (no such section)";
                break;
            }
    // The one place where the new values take effect; every error path has returned before it.
    if (!error.empty()) return false;
    *this = std::move(c);
    return true;
}

// Pushes the values into static settings of the services; a later change to this object reaches
// them only through another Apply(). The geolocation settings and privacyPolicyUrl are not pushed
// and stay in this object.
void ServicesConfig::Apply(const std::string& dataFolder) const {
    MediationManager::units = units;
    // An empty unit means the file gave none, so the controller keeps the unit it already has.
    if (!appOpenUnit.empty()) AppOpenAdsManager::adUnitId = appOpenUnit;
    pf::AdNetwork::SetSettings(adNetwork);
    pf::Consent::SetSettings(consent);
    // The folder is known only at run time and this method is const, so it goes into a copy, here
    // and for attribution below.
    pf::AnalyticsSettings an = analytics;
    an.folder = dataFolder;
    pf::Analytics::Configure(an);
    pf::AttributionSettings at = attribution;
    at.folder = dataFolder;
    pf::Attribution::Configure(at);
    pf::RemoteConfig::Configure(remoteConfig);
}

// Tests whether each option was given, not its value: failLoads set to false still replaces a true
// from the file. It changes the config alone; the services see it at the next Apply().
void ServicesOverrides::ApplyTo(ServicesConfig& c) const {
    if (fillRate) c.adNetwork.fillRate = *fillRate;
    if (failLoads) c.adNetwork.failLoads = *failLoads;
    if (failDisplays) c.adNetwork.failDisplays = *failDisplays;
    // One number sets all three full-screen countdowns, whatever the file gave for each.
    if (adSeconds) c.adNetwork.interstitialSeconds = c.adNetwork.rewardedSeconds = c.adNetwork.appOpenSeconds = *adSeconds;
    if (consentError) c.consent.updateError = *consentError;
    if (consentForm) c.consent.formRequired = *consentForm;
    if (remoteConfig) c.remoteConfig.source = *remoteConfig;
    if (remoteTimeout) c.remoteConfig.timeoutSeconds = *remoteTimeout;
    if (geolocationUrl) c.geolocation.url = *geolocationUrl;
    if (regionScreen) c.geolocation.regionScreenAtStart = *regionScreen;
    if (debugAnalytics) c.analytics.debugBuild = *debugAnalytics;
}
