#pragma once
// The analytics service. Locally every event is one JSON line in "analytics.jsonl" in the data
// folder (bounded and rotated, EventFile): {"seq":n,"time":s,"event":name,"params":{...}}. User
// properties are lines of their own ("user_property"). The dependency check answers on the main
// thread after a short delay; an error for it is a setting, so tests can make it fail.
// On a phone the vendor's analytics SDK plugs in behind LogEvent and SetUserProperty.
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace pf {

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, long long, double> value;
};

struct AnalyticsSettings {
    std::string folder;                    // the data folder; empty: events are dropped
    std::string fileName = "analytics.jsonl";
    unsigned long long maxBytes = 4ull << 20;
    int keptFiles = 3;
    double dependencySeconds = 0.1;
    std::string dependencyError;           // set: the dependency check reports it
    // Debug builds keep most game events out of the record (the game asks IsDebugBuild).
    bool debugBuild = false;
};

namespace Analytics {
void Configure(const AnalyticsSettings& settings);
const AnalyticsSettings& Settings();
bool IsDebugBuild();

// Answers `done(available, error)` on the main thread.
void CheckAndFixDependencies(std::function<void(bool available, const std::string& error)> done);
void SetLogLevelDebug();

void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params = {});
void SetUserProperty(const std::string& name, const std::string& value);

// The file the events go to ("" when none).
std::string EventsPath();
// Events logged in this process (tests, the debug overlay).
long long LoggedCount();
}  // namespace Analytics

}  // namespace pf
