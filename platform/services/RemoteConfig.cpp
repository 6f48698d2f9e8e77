/*
 * Fetches a JSON object of settings from a URL or a file and serves its values by key. Fetch
 * starts the work and a deadline, and the answer reaches Finish through the service loop, which
 * parses it into g_fetched. GetValue reads only g_active, so new values show after Activate copies
 * them over. The generation number ties the steps together: Fetch, Reset and the deadline raise
 * it, and Finish drops an answer that carries an old one. RemoteValue converts on reading and
 * reports a misfit as an error with false or zero.
 */
#include "platform/services/RemoteConfig.h"

#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "platform/services/ServiceLoop.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace pf {

// --- values ------------------------------------------------------------------------------------

RemoteValue RemoteValue::Of(bool b) {
    RemoteValue v;
    v.kind_ = Kind::Bool;
    v.bool_ = b;
    return v;
}
RemoteValue RemoteValue::Of(double number) {
    RemoteValue v;
    v.kind_ = Kind::Number;
    v.number_ = number;
    return v;
}
RemoteValue RemoteValue::Of(std::string text) {
    RemoteValue v;
    v.kind_ = Kind::String;
    v.text_ = std::move(text);
    return v;
}
// Stands for a key that was sent with null, an array or an object: reading it sets an error, while
// an absent value reads as false or 0 without one.
RemoteValue RemoteValue::Invalid() {
    RemoteValue v;
    v.kind_ = Kind::Other;
    return v;
}

namespace {

// Success does not clear the string, so a caller who tells failure by it must pass it in empty.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// No double holds 2^63 - 1; the literal rounds up to 2^63, which is why LongValue refuses it with
// >= but lets -2^63 through.
constexpr double kLongMax = 9223372036854775807.0;  // 2^63 - 1, as a double

}  // namespace

bool RemoteValue::BooleanValue(std::string* error) const {
    switch (kind_) {
    case Kind::Absent: return false;
    case Kind::Bool: return bool_;
    case Kind::Number: return number_ != 0.0;
    case Kind::String: {
        const std::string t = Lower(text_);
        // Case is ignored, so "ON" is true. The text "2" is an error, though the number 2 is true.
        if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
        if (t == "false" || t == "0" || t == "no" || t == "off" || t.empty()) return false;
        SetError(error, "\"" + text_.substr(0, 32) + "\" is not a boolean");
        return false;
    }
    case Kind::Other: break;
    }
    SetError(error, "the value is not a boolean");
    return false;
}

long long RemoteValue::LongValue(std::string* error) const {
    switch (kind_) {
    case Kind::Absent: return 0;
    case Kind::Bool: return bool_ ? 1 : 0;
    case Kind::Number:
        // 2.5 fails because it differs from its truncation, 2. The range test must come before the
        // cast, which is undefined for a value that does not fit.
        if (!std::isfinite(number_) || std::trunc(number_) != number_ || number_ < -kLongMax || number_ >= kLongMax) {
            SetError(error, "the number is not a whole number in range");
            return 0;
        }
        return static_cast<long long>(number_);
    case Kind::String: {
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good number.
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(text_.c_str(), &end, 10);
        // "12abc" stops after two characters and is refused. Empty text needs its own test, since
        // end is then both the start and the end of the string.
        if (text_.empty() || errno == ERANGE || end != text_.c_str() + text_.size()) {
            SetError(error, "\"" + text_.substr(0, 32) + "\" is not a whole number");
            return 0;
        }
        return v;
    }
    case Kind::Other: break;
    }
    SetError(error, "the value is not a number");
    return 0;
}

RemoteConfigParse ParseRemoteConfig(std::string_view text, std::size_t maxBytes) {
    RemoteConfigParse out;
    if (text.size() > maxBytes) {
        out.error = "answer larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    // Depth-limited by nlohmann's own recursion over what 64 KiB can nest; exceptions off.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        out.error = "the answer is not JSON";
        return out;
    }
    if (!doc.is_object()) {
        out.error = "expected a JSON object of keys";
        return out;
    }
    // The keys may sit at the top level or under "entries"; when "entries" is there, keys beside
    // it are ignored.
    const nlohmann::json* entries = &doc;
    if (const auto it = doc.find("entries"); it != doc.end()) {
        if (!it->is_object()) {
            out.error = "\"entries\" must be an object";
            return out;
        }
        entries = &*it;
    }
    for (const auto& [key, value] : entries->items()) {
        if (value.is_boolean()) out.values[key] = RemoteValue::Of(value.get<bool>());
        else if (value.is_number()) out.values[key] = RemoteValue::Of(value.get<double>());
        else if (value.is_string()) out.values[key] = RemoteValue::Of(value.get<std::string>());
        else out.values[key] = RemoteValue::Invalid();
    }
    return out;
}

// --- the service -------------------------------------------------------------------------------

namespace RemoteConfig {
namespace {

RemoteConfigSettings g_settings;
std::map<std::string, RemoteValue> g_fetched;
std::map<std::string, RemoteValue> g_active;
bool g_hasFetched = false;
bool g_activated = false;
std::unique_ptr<HttpJob> g_job;
std::uint64_t g_generation = 0;  // a fetch answered after Reset is dropped
std::uint64_t g_timeoutTask = 0;

bool IsUrl(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// A file source: a regular file only (a pipe or a device could block forever), size-capped.
HttpResponse ReadFileSource(const std::string& path, std::size_t maxBytes) {
    HttpResponse r;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        r.error = "the file cannot be read";
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = "the source is not a regular file";
        return r;
    }
    if (std::size_t(st.st_size) > maxBytes) {
        r.error = "answer larger than " + std::to_string(maxBytes) + " bytes";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    r.body.assign(std::istreambuf_iterator<char>(in), {});
    // A file that failed to open has its fail bit set without eof and ends as an error. An empty
    // file succeeds here, and ParseRemoteConfig then refuses it as not JSON.
    r.ok = bool(in) || in.eof();
    if (!r.ok) r.error = "the file cannot be read";
    return r;
}

void Finish(std::uint64_t generation, const HttpResponse& response, const FetchDone& done) {
    // Must come before Cancel: for a stale answer g_timeoutTask may already belong to a newer
    // fetch, which would lose its deadline.
    if (generation != g_generation) return;
    ServiceLoop::Cancel(g_timeoutTask);
    // A failure leaves g_fetched and g_hasFetched as they were, so Activate can still use an
    // earlier successful fetch.
    if (!response.ok) {
        if (done) done(FetchStatus::Failure, response.error);
        return;
    }
    RemoteConfigParse parsed = ParseRemoteConfig(response.body, g_settings.maxBytes);
    if (!parsed.error.empty()) {
        if (done) done(FetchStatus::Failure, parsed.error);
        return;
    }
    g_fetched = std::move(parsed.values);
    g_hasFetched = true;
    if (done) done(FetchStatus::Success, "");
}

}  // namespace

void Configure(const RemoteConfigSettings& settings) { g_settings = settings; }
const RemoteConfigSettings& Settings() { return g_settings; }

void Reset() {
    ++g_generation;
    ServiceLoop::Cancel(g_timeoutTask);
    g_job.reset();
    g_fetched.clear();
    g_active.clear();
    g_hasFetched = false;
    g_activated = false;
}

void Fetch(FetchDone done) {
    // An earlier fetch still under way is disowned here, and its callback is not called.
    const std::uint64_t generation = ++g_generation;
    const std::string source = g_settings.source;
    if (source.empty()) {
        ServiceLoop::After(0.0, [generation, done] {
            HttpResponse r;
            r.error = "no remote-configuration source is set";
            Finish(generation, r, done);
        });
        return;
    }
    // The main thread's own deadline, on the wall clock like the request's: the answer counts only
    // if it comes in time, whatever the worker is doing.
    g_timeoutTask = ServiceLoop::AfterWallClock(g_settings.timeoutSeconds, [generation, done] {
        if (generation != g_generation) return;
        // Makes Finish ignore an answer that comes later, so done is not called a second time.
        ++g_generation;
        if (done) done(FetchStatus::Failure, "no answer in time");
    });
    auto post = [generation, done](const HttpResponse& response) {
        ServiceLoop::Post([generation, response, done] { Finish(generation, response, done); });
    };
    if (IsUrl(source)) {
        HttpRequest request;
        request.url = source;
        request.timeoutSeconds = g_settings.timeoutSeconds;
        request.maxBytes = g_settings.maxBytes;
        request.verifyTls = g_settings.verifyTls;
        g_job = std::make_unique<HttpJob>(std::move(request), post);
    } else {
        // The file is read on the calling thread, yet its answer takes the same posted path to
        // Finish as a URL's.
        post(ReadFileSource(source, g_settings.maxBytes));
    }
}

void Activate(std::function<void()> done) {
    // Without a successful fetch the active values stay as they are, and done is still called.
    // Copying keeps g_fetched for a further Activate.
    if (g_hasFetched) {
        g_active = g_fetched;
        g_activated = true;
    }
    if (done) ServiceLoop::After(0.0, std::move(done));
}

RemoteValue GetValue(const std::string& key) {
    const auto it = g_active.find(key);
    // A key that is only in g_fetched counts as missing here.
    return it == g_active.end() ? RemoteValue{} : it->second;
}

bool HasActivated() { return g_activated; }

}  // namespace RemoteConfig
}  // namespace pf
