/*
 * Carries game events to the analytics service and remote flags back into the ad facade. Start-up
 * is a chain of two routines: StartService waits for the dependency check, then Fetch waits for
 * the remote answer and for the facade's start-up before RefrectProperties copies the flags. A
 * failed step ends the chain, and flags not yet copied keep what the facade held. The event
 * operations are static and need no instance: they build parameters and hand them to Send, which
 * drops them in debug builds, while ad_impression_vexo logs directly. ADS_RevenuePain also reports
 * to the attribution service.
 */
#include "monetization/AnalyticsManager.h"

#include "monetization/AdsManager.h"
#include "monetization/MediationManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/RemoteConfig.h"

#include <cctype>
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <sstream>

namespace {

pf::Ref<pf::Behaviour> g_ins;

using Params = std::vector<pf::AnalyticsParam>;

// The game's events stay out of debug builds.
void Send(const std::string& name, const Params& params = {}) {
    if (pf::Analytics::IsDebugBuild()) return;
    pf::Analytics::LogEvent(name, params);
}

pf::AnalyticsParam Text(const char* name, std::string value) { return {name, std::move(value)}; }

// Plain decimal form of a number sent as text.
std::string Decimal(double v) {
    std::ostringstream s;
    // The classic locale keeps the decimal separator a point whatever the device language. The
    // stream's default precision gives six significant digits, so 0.0123456789 becomes
    // "0.0123457".
    s.imbue(std::locale::classic());
    s << v;
    return s.str();
}

}  // namespace

AnalyticsManager* AnalyticsManager::Ins() {
    // An instance already marked for destruction counts as absent, so a replacement created before
    // it is really gone can still register itself. Callers must expect null.
    pf::Behaviour* b = g_ins.Get();
    return b && !b->IsDestroyPending() ? static_cast<AnalyticsManager*>(b) : nullptr;
}

void AnalyticsManager::OnCreate() {
    // A duplicate leaves before touching g_ins, so the first instance stays registered. OnStart
    // and OnDestroy compare against the registered instance for the same reason: the duplicate
    // must neither fetch a second time nor clear the reference.
    if (Ins() && Ins() != this) {
        pf::Destroy(Owner());
        return;
    }
    g_ins = this;
    pf::SurviveLoads(Owner());
    // Must be true before StartService begins to wait on it; otherwise the wait would end at once
    // and the service would be taken for not ready.
    analyticsIniting = true;
}

void AnalyticsManager::OnDestroy() {
    if (g_ins.Get() == this) g_ins = {};
}

void AnalyticsManager::OnStart() {
    if (Ins() == this) StartRoutine(StartService());
}

pf::Routine AnalyticsManager::StartService() {
    // The callback holds a reference instead of the raw pointer, because the answer may come after
    // this component has been destroyed; it then finds null and does nothing.
    const pf::Ref<pf::Behaviour> self(this);
    pf::Analytics::CheckAndFixDependencies([self](bool available, const std::string& error) {
        auto* m = static_cast<AnalyticsManager*>(self.Get());
        if (!m) return;
        // Cleared for either answer, since the wait below ends on this flag alone. The result
        // itself is in analyticsReady, which stays false on failure.
        m->analyticsIniting = false;
        if (available) m->analyticsReady = true;
        else pf::Log::Error("Could not resolve all analytics dependencies: " + error);
    });
    auto initing = [this] { return analyticsIniting; };
    co_await pf::WaitWhile{std::move(initing)};
    // On this path Fetch never starts, so is_remote_config_done stays false too. Code that waits
    // for that flag needs a way out of its own.
    if (!analyticsReady) {
        pf::Log::Error("Analytics is not ready: no remote flags this run");
        co_return;
    }
    pf::Analytics::SetLogLevelDebug();
    StartRoutine(Fetch());
}

pf::Routine AnalyticsManager::Fetch() {
    // The answer lands on the main thread (the service loop); the routine only waits for it.
    auto answer = std::make_shared<std::optional<std::pair<pf::RemoteConfig::FetchStatus, std::string>>>();
    // The callback shares ownership of the answer slot, so a reply that arrives after the routine
    // has ended still writes into live memory.
    pf::RemoteConfig::Fetch([answer](pf::RemoteConfig::FetchStatus status, const std::string& error) {
        *answer = std::make_pair(status, error);
    });
    auto answered = [answer] { return answer->has_value(); };
    co_await pf::WaitUntil{std::move(answered)};
    // Means that an answer came, good or bad, and is set before any flag is copied. To know that
    // the flags are in place, read is_remote_config_success, which RefrectProperties sets at its
    // end.
    is_remote_config_done = true;
    // These names refer into the shared slot, which the routine keeps alive through its own
    // pointer.
    const auto& [status, error] = **answer;
    if (status != pf::RemoteConfig::FetchStatus::Success) {
        pf::Log::Warning("Remote config fetch failed, defaults kept: " + error);
        is_remote_config_success = false;
        co_return;
    }
    pf::RemoteConfig::Activate();
    // The flags land in the facade; its start-up sets some of them first, so wait for it.
    auto facadeStarted = [] {
        // The facade is looked up again on every poll, so it may be created after this routine
        // began. Without a facade the wait simply goes on.
        const AdsManager* ads = AdsManager::Ins();
        return ads && ads->setupStarted_;
    };
    co_await pf::WaitUntil{std::move(facadeStarted)};
    RefrectProperties();
}

// All reads share one error string: the first failure fills it and turns each later read into a
// no-op. Flags read before it keep their new values. If "Inter_Ball_exit" fails, for example, the
// six flags above it are already copied, the ones below stay as they were, and
// is_remote_config_success is not set. The order of the reads therefore decides what a partial
// update contains.
void AnalyticsManager::RefrectProperties() {
    AdsManager* ads = AdsManager::Ins();
    if (!ads) {
        pf::Log::Error("Error RefrectProperties: no ad facade");
        return;
    }
    std::string error;
    auto boolOf = [&error](const char* key, bool& field) {
        if (!error.empty()) return;
        // The value goes through a local so that a failed conversion leaves the facade's field
        // untouched.
        const bool v = pf::RemoteConfig::GetValue(key).BooleanValue(&error);
        if (error.empty()) field = v;
        else error = std::string(key) + ": " + error;
    };
    // Writes `out` even when the conversion fails, so callers pass the scratch variable v and copy
    // it to the facade only after a true result.
    auto longOf = [&error](const char* key, long long& out) {
        if (!error.empty()) return false;
        out = pf::RemoteConfig::GetValue(key).LongValue(&error);
        if (!error.empty()) error = std::string(key) + ": " + error;
        return error.empty();
    };
    long long v = 0;
    boolOf("AOA_FirstOpen", ads->AOA_FirstOpen);
    boolOf("AOA_SessionStart", ads->AOA_SessionStart);
    boolOf("AOA_SwitchApps", ads->AOA_SwitchApps);
    if (longOf("AOA_SwitchApps_Seconds", v)) ads->AOA_SwitchApps_Seconds = v;
    boolOf("isShowAdsInLv1_2", ads->isShowAdsInLv1_2);
    boolOf("Inter_Alphabet_exit", ads->Inter_Alphabet_exit);
    boolOf("Inter_Ball_exit", ads->Inter_Ball_exit);
    boolOf("Is_One_Shot_Obstacle", ads->Is_One_Shot_Obstacle);
    // A gap of zero or less would hand out a ball on every level (or never): keep the default.
    if (longOf("Base_Ball_Addiction_Unlock_Gap", v) && v > 0) ads->Base_Ball_Addiction_Unlock_Gap = v;
    boolOf("Is_Speed_Up_On_Road", ads->Is_Speed_Up_On_Road);
    // The remote number is 64 bits wide and the field is an int, so it is clamped and not just
    // cast: 3000000000 becomes 2147483647, where a plain cast would typically wrap to a negative
    // threshold.
    if (longOf("Speed_up_on_running_level_threshold", v))
        ads->Speed_up_on_running_level_threshold = int(std::clamp<long long>(v, INT_MIN, INT_MAX));
    boolOf("Is_App_Review", ads->Is_App_Review);
    boolOf("IS_Permanent_Speed_Up", ads->IS_Permanent_Speed_Up);
    boolOf("Is_SlowDown_On_Bumper", ads->Is_SlowDown_On_Bumper);
    // A price must be a positive int; a missing, negative or oversized one keeps the default.
    if (longOf("Random_Cost", v) && v > 0 && v <= INT_MAX) ads->Random_Cost = int(v);
    boolOf("IsConsent", ads->IsConsent);
    if (!error.empty()) {
        pf::Log::Error("Error RefrectProperties: " + error);
        return;
    }
    is_remote_config_success = true;
}

void AnalyticsManager::OnSetUserProperty() {
    if (!analyticsReady || pf::Analytics::IsDebugBuild()) return;
    const AdsManager* ads = AdsManager::Ins();
    if (!ads) return;
    // Integer division of seconds by 86400 counts whole elapsed days, not calendar days: an
    // install at 1000000 and a last open at 1200000 give 200000 / 86400 = 2.
    pf::Analytics::SetUserProperty("retent_type", std::to_string((ads->timeLastOpen - ads->timeInstall) / 86400));
    pf::Analytics::SetUserProperty("days_played", std::to_string(ads->daysPlayed));
}

std::string AnalyticsManager::CheckPointEndLabel(int level) {
    // The leading zero makes labels below 10 two characters wide: 7 gives "07", 10 gives "10", 15
    // gives "15". Level 12 and negative levels fall through to the empty label.
    if (level >= 0 && level < 10) return "0" + std::to_string(level);
    if (level >= 10 && level % 5 == 0) return std::to_string(level);
    return {};
}

std::string AnalyticsManager::VendorLower() {
    std::string s = MediationManager::units.vendorName;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Lowers the whole name first, so just the first letter ends up capital: "ABC" becomes "Abc". An
// empty name stays empty.
std::string AnalyticsManager::VendorCapitalised() {
    std::string s = VendorLower();
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// --- events --------------------------------------------------------------------------------------

void AnalyticsManager::start_loading() { Send("start_loading"); }
void AnalyticsManager::end_loading(float duration) { Send("end_loading", {{"duration", double(duration)}}); }
void AnalyticsManager::level_start(const std::string& level) { Send("level_start", {Text("level", level)}); }
void AnalyticsManager::level_complete(const std::string& level, int timeplayed) {
    Send("level_complete", {Text("level", level), Text("timeplayed", std::to_string(timeplayed))});
}
void AnalyticsManager::level_fail(const std::string& level, int failcount) {
    Send("level_fail", {Text("level", level), Text("failcount", std::to_string(failcount))});
}
// The label becomes part of the event name as well as a parameter, so "07" sends
// "checkpoint_start_07". An empty label is not filtered here; callers check it before calling.
void AnalyticsManager::level_check_point_start(const std::string& label) {
    Send("checkpoint_start_" + label, {Text("level", label)});
}
void AnalyticsManager::level_check_point_end(const std::string& label) {
    Send("checkpoint_end_" + label, {Text("level", label)});
}
void AnalyticsManager::level_check_point_start_1(const std::string& label) {
    Send("checkpoint_start_1_" + label, {Text("level", label)});
}
void AnalyticsManager::level_check_point_end_1(const std::string& label) {
    Send("checkpoint_end_1_" + label, {Text("level", label)});
}
void AnalyticsManager::level_check_point_start_2(const std::string& label) {
    Send("checkpoint_start_2_" + label, {Text("level", label)});
}
void AnalyticsManager::level_check_point_end_2(const std::string& label) {
    Send("checkpoint_end_2_" + label, {Text("level", label)});
}
void AnalyticsManager::g_game_start(const std::string& level, const std::string& char_skin, const std::string& ball_skin) {
    Send("g_game_start", {Text("level", level), Text("char_skin", char_skin), Text("ball_skin", ball_skin)});
}
void AnalyticsManager::g_game_end(const std::string& level, const std::string& status, const std::string& duration,
                                  const std::string& char_skin, const std::string& ball_skin) {
    Send("g_game_end", {Text("level", level), Text("status", status), Text("duration", duration),
                        Text("char_skin", char_skin), Text("ball_skin", ball_skin)});
}
// The skins are sent as empty text so that this event has the same parameter keys as g_game_start.
void AnalyticsManager::g_game_start_1(const std::string& level) {
    Send("g_game_start_1", {Text("level", level), Text("char_skin", ""), Text("ball_skin", "")});
}
void AnalyticsManager::g_game_end_1(const std::string& level, const std::string& status) {
    Send("g_game_end_1", {Text("level", level), Text("status", status), Text("duration", ""), Text("char_skin", ""),
                          Text("ball_skin", "")});
}
void AnalyticsManager::g_game_start_2(const std::string& level) {
    Send("g_game_start_2", {Text("level", level), Text("char_skin", ""), Text("ball_skin", "")});
}
// Here `kind` is the parameter's key and the level its value, so kind "income" at level "4" sends
// income = "4".
void AnalyticsManager::g_upgrade(const std::string& kind, const std::string& levelReached) {
    Send("g_upgrade", {{kind, levelReached}});
}
void AnalyticsManager::player_reach_end(const std::string& level) { Send("player_reach_end", {Text("level", level)}); }
void AnalyticsManager::unlock_character(const std::string& character) {
    Send("unlock_character", {Text("character", character)});
}
void AnalyticsManager::unlock_alpha_with_cash(int money) {
    Send("unlock_alpha_with_cash", {Text("money", std::to_string(money))});
}
void AnalyticsManager::unlock_alpha_with_ads(int money) {
    Send("unlock_alpha_with_ads", {Text("money", std::to_string(money))});
}
void AnalyticsManager::ads_reward_click(const std::string& placement) { Send("ads_reward_click", {Text("placement", placement)}); }
void AnalyticsManager::ads_reward_show(const std::string& placement) { Send("ads_reward_show", {Text("placement", placement)}); }
void AnalyticsManager::ads_reward_complete(const std::string& placement) {
    Send("ads_reward_complete", {Text("placement", placement)});
}
void AnalyticsManager::ads_reward_fail(const std::string& placement, const std::string& errormsg) {
    Send("ads_reward_fail", {Text("placement", placement), Text("errormsg", errormsg)});
}
void AnalyticsManager::ads_inter_load() { Send("ads_inter_load"); }
void AnalyticsManager::ads_inter_click() { Send("ads_inter_click"); }
void AnalyticsManager::ads_inter_show_placement(const std::string& placement) {
    Send("ads_inter_show_placement", {Text("placement", placement)});
}
void AnalyticsManager::ads_inter_show() { Send("ads_inter_show"); }
void AnalyticsManager::ads_inter_missing(const std::string& placement) { Send("ads_inter_missing", {Text("placemetn", placement)}); }
void AnalyticsManager::ads_inter_fail(const std::string& errormsg) { Send("ads_inter_fail", {Text("errormsg", errormsg)}); }

// The analytics event goes through Send and is dropped in debug builds; the attribution call below
// it is not gated. Revenue is a number in the event but text in the attribution map, hence
// Decimal.
void AnalyticsManager::ADS_RevenuePain(const ImpressionData& data) {
    const std::string platform = VendorLower();
    Send("ad_revenue_pain", {Text("ad_platform", platform), Text("ad_source", data.NetworkName),
                             Text("ad_unit_name", data.AdUnitIdentifier), Text("currency", "USD"),
                             {"value", data.Revenue}, Text("placement", data.Placement),
                             Text("country_code", data.CountryCode), Text("ad_format", data.AdFormat)});
    // The attribution service's revenue log; its failures never reach the game.
    try {
        pf::Attribution::LogAdRevenue(data.NetworkName, platform, data.Revenue, "USD",
                                      {{"ad_platform", platform},
                                       {"ad_source", data.NetworkName},
                                       {"ad_unit_name", data.AdUnitIdentifier},
                                       {"currency", "USD"},
                                       {"value", Decimal(data.Revenue)},
                                       {"placement", data.Placement},
                                       {"country_code", data.CountryCode},
                                       {"ad_format", data.AdFormat}});
    } catch (...) {
    }
}

// Calls the service directly because Send would drop it in debug builds. The platform is written
// with a capital here, in lower case in ADS_RevenuePain.
void AnalyticsManager::ad_impression_vexo(const std::string& source, const std::string& unit,
                                          const std::string& format, double value) {
    pf::Analytics::LogEvent("ad_impression_vexo", {Text("ad_platform", VendorCapitalised()), Text("ad_source", source),
                                                   Text("ad_unit_name", unit), Text("ad_format", format),
                                                   {"value", value}, Text("currency", "USD")});
}
