#pragma once
// Remote configuration: a set of keyed values fetched from a URL (http/https, through HttpJob)
// or read from a file, within a timeout and a size cap, then activated. The answer is untrusted:
// it must be a JSON object of keys to booleans, numbers or strings, either flat or under
// "entries" (the form remote-configuration services export). Until a fetch succeeds and is
// activated every key reads as absent; a failed fetch leaves the active values as they were.
// Fetch answers arrive on the main thread.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace pf {

struct RemoteConfigSettings {
    std::string source;            // http(s) URL or a file path; empty: every fetch fails
    double timeoutSeconds = 3.0;
    std::size_t maxBytes = 64 * 1024;
    bool verifyTls = true;
};

class RemoteValue {
public:
    enum class Kind { Absent, Bool, Number, String, Other };
    RemoteValue() = default;
    static RemoteValue Of(bool b);
    static RemoteValue Of(double number);
    static RemoteValue Of(std::string text);
    static RemoteValue Invalid();

    Kind GetKind() const { return kind_; }
    // An absent key reads false / 0 (no defaults are registered). A value that cannot be read as
    // asked sets `error` and gives false / 0.
    bool BooleanValue(std::string* error = nullptr) const;
    long long LongValue(std::string* error = nullptr) const;

private:
    Kind kind_ = Kind::Absent;
    bool bool_ = false;
    double number_ = 0.0;
    std::string text_;
};

struct RemoteConfigParse {
    std::map<std::string, RemoteValue> values;
    std::string error;  // empty when the text was a valid answer
};
// Parses an answer; never throws.
RemoteConfigParse ParseRemoteConfig(std::string_view text, std::size_t maxBytes = 64 * 1024);

namespace RemoteConfig {
enum class FetchStatus { Success, Failure, Cancelled };
using FetchDone = std::function<void(FetchStatus status, const std::string& error)>;

void Configure(const RemoteConfigSettings& settings);
const RemoteConfigSettings& Settings();
// Cancels a fetch in flight and forgets every value (tests, program end).
void Reset();

// Fetches from the source, ignoring any cache; `done` runs on the main thread.
void Fetch(FetchDone done);
// Makes the last fetched values the active ones; `done` (optional) runs on the main thread.
void Activate(std::function<void()> done = {});
RemoteValue GetValue(const std::string& key);
bool HasActivated();
}  // namespace RemoteConfig

}  // namespace pf
