/*
 * Turns analytics events and user properties into JSON objects and appends each as one line to a
 * rotating event file. LogEvent and SetUserProperty build the object, and Write stamps it with a
 * number and a time before handing it to the EventFile. Configure picks that file, so lines logged
 * before it go nowhere. The settings, file and counter are plain globals without a lock.
 */
#include "platform/services/Analytics.h"

#include "platform/core/Log.h"
#include "platform/services/EventFile.h"
#include "platform/services/ServiceLoop.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

namespace pf::Analytics {
namespace {

AnalyticsSettings g_settings;
EventFile g_file;
long long g_seq = 0;

nlohmann::json ValueOf(const AnalyticsParam& p) {
    if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
    if (const auto* i = std::get_if<long long>(&p.value)) return *i;
    const double d = std::get<double>(p.value);
    return std::isfinite(d) ? nlohmann::json(d) : nlohmann::json(nullptr);  // JSON has no NaN
}

void Write(nlohmann::json line) {
    // The number goes up even when the append fails, so a gap in the file shows that lines were
    // dropped. User properties count too, and Configure does not restart it.
    line["seq"] = ++g_seq;
    // Rounds to milliseconds: 12.34567 becomes 12346 and is written as 12.346.
    line["time"] = std::round(ServiceLoop::Now() * 1000.0) / 1000.0;
    // Invalid UTF-8 in a name never throws: it is replaced.
    g_file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

void Configure(const AnalyticsSettings& settings) {
    g_settings = settings;
    g_file = settings.folder.empty()
                 ? EventFile{}
                 : EventFile((std::filesystem::path(settings.folder) / settings.fileName).string(), settings.maxBytes,
                             settings.keptFiles);
}

const AnalyticsSettings& Settings() { return g_settings; }
bool IsDebugBuild() { return g_settings.debugBuild; }

void CheckAndFixDependencies(std::function<void(bool, const std::string&)> done) {
    const std::string error = g_settings.dependencyError;
    ServiceLoop::After(g_settings.dependencySeconds, [done = std::move(done), error] {
        if (done) done(error.empty(), error);
    });
}

void SetLogLevelDebug() { Log::Info("analytics: log level debug"); }

void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
    nlohmann::json line;
    line["event"] = name;
    // Starting from an empty object makes an event without parameters write {} and not null. Of
    // two parameters with one name the later wins.
    nlohmann::json& ps = line["params"] = nlohmann::json::object();
    for (const AnalyticsParam& p : params) ps[p.name] = ValueOf(p);
    Write(std::move(line));
}

void SetUserProperty(const std::string& name, const std::string& value) {
    nlohmann::json line;
    line["event"] = "user_property";
    line["params"] = {{name, value}};
    Write(std::move(line));
}

std::string EventsPath() { return g_file.Path(); }
long long LoggedCount() { return g_seq; }

}  // namespace pf::Analytics
