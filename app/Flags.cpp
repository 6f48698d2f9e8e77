/*
 * Turns the command line into an Options value, or stops at the first problem with a one-line
 * error. Two tables map option names to small setters, one for bare switches and one for options
 * that take the next argument as their value, and a single left-to-right pass looks each name up
 * and runs its setter. Format and range checks sit in the setters, whose false return becomes the
 * error text. Once all arguments are read, a further check refuses options that cannot be combined
 * with a replay. A separate filter reduces an argument list to the part a recording keeps.
 */
#include "app/Flags.h"

#include "base/Enums.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

namespace app {
namespace {

// Accepts the text only when the whole of it is one number in the range of T. std::from_chars
// skips no leading spaces and takes no plus sign, and it ignores the locale, so "0.5" reads the
// same on each machine.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Both tests are needed: "12x" parses as 12 without an error, but ptr then stops at the x,
    // short of end.
    return ec == std::errc() && ptr == end;
}

// Splits at the first x: "540x960" gives "540" and "960", while "540x960x2" fails because "960x2"
// is not a whole number. The sides are written before the range is tested, so w and h may have
// changed even when this returns false; ParseFlags then returns an error with them.
bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 90 && h >= 160 &&
           w <= 8192 && h <= 8192;
}

}  // namespace

std::string Usage() {
    // The defaults quoted here are plain text. Those for --window, --msaa and --after repeat what
    // Options in Flags.h says, so a change there has to be made here too.
    return "usage: numroll [options]\n"
           "  --help                 show this help and exit\n"
           "  --version              print the version and exit\n"
           "  --headless             run without a window or audio device, 1/60 s per frame\n"
           "  --frames N             stop after N frames\n"
           "  --seed N               seed of the random generator (default: from the clock)\n"
           "  --data-dir DIR         folder of the saved progress (headless default: a temporary folder)\n"
           "  --offline              the device reports no internet connection\n"
           "  --scene NAME           start in the named scene (e.g. demo)\n"
           "  --window WxH           window size in pixels (default 540x960)\n"
           "  --msaa N               multisampling of the window: 0 (none), 2, 4 or 8\n"
           "                         (default: 4, none on a software renderer such as llvmpipe)\n"
           "  --screenshot FILE      write a PNG of the window and exit (with --after)\n"
           "  --after SECONDS        when to take the screenshot (default 1)\n"
           "  --autoplay N           let the built-in bot play N levels\n"
           "  --mode MODE            main, towerun or snowbrawl (with --autoplay)\n"
           "  --remote-config SRC    remote configuration from a URL or a file\n"
           "  --record FILE          write the run (seed, start, every pointer event) to FILE\n"
           "  --replay FILE          play a recorded run back headless, or in a window with --window WxH;\n"
           "                         in a fresh temporary data folder holding the recorded start (or in\n"
           "                         --data-dir DIR when DIR is new or empty, to look at the end)\n"
           "  --open SCREEN          open a main-mode screen over the home screen (e.g. BallShop, EndGame;\n"
           "                         Cheat: the marketing panel)\n"
           "QA settings of the local services (see content/services.json):\n"
           "  --ad-fill P            ad fill rate from 0 to 1 (0: no ad ever fills)\n"
           "  --ad-fail WHAT         'load' or 'display': every ad load or display fails\n"
           "  --ad-seconds S         countdown of every full-screen ad\n"
           "  --consent-error TEXT   the consent information update fails with TEXT\n"
           "  --consent-form         the consent form is required (shown at start)\n"
           "  --remote-timeout S     timeout of the remote-configuration fetch\n"
           "  --geo-url URL          IP-geolocation endpoint of the region check\n"
           "  --region-screen        open the region privacy notice at start\n"
           "  --debug-analytics      skip the events a debug build skips\n";
}

// On an error, result.options keeps whatever was set before the bad argument, so callers must look
// at error first. An option given twice runs its setter twice, and for a plain value the later one
// wins.
ParseResult ParseFlags(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    using Setter = std::function<bool(const std::string&)>;
    // The lambdas hold references to the local result, so both tables are built anew for each call
    // and must not outlive it, which also rules out making them static.
    const std::map<std::string, std::function<void()>> switches = {
        {"--help", [&] { o.help = true; }},
        {"--version", [&] { o.version = true; }},
        {"--headless", [&] { o.headless = true; }},
        {"--offline", [&] { o.offline = true; }},
        {"--consent-form", [&] { o.consentForm = true; }},
        {"--region-screen", [&] { o.regionScreen = true; }},
        {"--debug-analytics", [&] { o.debugAnalytics = true; }},
    };
    const std::map<std::string, Setter> valued = {
        {"--frames", [&](const std::string& v) { int n = 0; bool ok = ParseNumber(v, n) && n >= 0; if (ok) o.frames = n; return ok; }},
        {"--seed", [&](const std::string& v) { uint64_t n = 0; bool ok = ParseNumber(v, n); if (ok) o.seed = n; return ok; }},
        {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
        {"--scene", [&](const std::string& v) { o.scene = v; return !v.empty(); }},
        {"--window", [&](const std::string& v) { o.windowGiven = true; return ParseSize(v, o.windowWidth, o.windowHeight); }},
        {"--msaa", [&](const std::string& v) {
             int n = 0;
             // Zero is a real choice here, so msaa is an optional: unset means that the option was
             // not given, and 0 means no multisampling.
             const bool ok = ParseNumber(v, n) && (n == 0 || n == 2 || n == 4 || n == 8);
             if (ok) o.msaa = n;
             return ok; }},
        {"--record", [&](const std::string& v) { o.record = v; return !v.empty(); }},
        {"--replay", [&](const std::string& v) { o.replay = v; return !v.empty(); }},
        {"--screenshot", [&](const std::string& v) { o.screenshot = v; return !v.empty(); }},
        {"--after", [&](const std::string& v) {
             // The range tests are written so that they are true only for good values. from_chars
             // also reads "nan", and as comparisons with NaN are false, it is refused here and in
             // the other ranged options.
             float s = 0; bool ok = ParseNumber(v, s) && s >= 0.f && s < 36000.f; if (ok) o.screenshotAfter = s; return ok; }},
        {"--autoplay", [&](const std::string& v) { int n = 0; bool ok = ParseNumber(v, n) && n > 0; if (ok) o.autoplay = n; return ok; }},
        {"--mode", [&](const std::string& v) { o.mode = v; return v == "main" || v == "towerun" || v == "snowbrawl"; }},
        {"--remote-config", [&](const std::string& v) { o.remoteConfig = v; return !v.empty(); }},
        {"--open", [&](const std::string& v) {
             // has_value is tested before the dereference, which is therefore reached only for a
             // name that parsed. Ids from 100 up are refused, and "Cheat" passes without being
             // looked up as an id.
             o.open = v; return v == "Cheat" || (ParseEnum<UICanvasID>(v).has_value() && int(*ParseEnum<UICanvasID>(v)) < 100); }},
        {"--ad-fill", [&](const std::string& v) {
             double p = 0; bool ok = ParseNumber(v, p) && p >= 0.0 && p <= 1.0; if (ok) o.adFill = p; return ok; }},
        {"--ad-fail", [&](const std::string& v) {
             // The two kinds set separate fields, so giving the option twice, once with each word,
             // makes both loads and displays fail.
             if (v == "load") o.adFailLoad = true;
             else if (v == "display") o.adFailDisplay = true;
             else return false;
             return true; }},
        {"--ad-seconds", [&](const std::string& v) {
             double t = 0; bool ok = ParseNumber(v, t) && t >= 0.0 && t <= 600.0; if (ok) o.adSeconds = t; return ok; }},
        {"--consent-error", [&](const std::string& v) { o.consentError = v; return !v.empty(); }},
        {"--remote-timeout", [&](const std::string& v) {
             double t = 0; bool ok = ParseNumber(v, t) && t >= 0.1 && t <= 120.0; if (ok) o.remoteTimeout = t; return ok; }},
        {"--geo-url", [&](const std::string& v) { o.geoUrl = v; return !v.empty(); }},
    };
    // Holds option names without their values, so the replay check below cannot mistake a value
    // such as a file name for an option.
    std::vector<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        seen.push_back(a);
        if (auto s = switches.find(a); s != switches.end()) {
            s->second();
            continue;
        }
        auto v = valued.find(a);
        if (v == valued.end()) {
            result.error = "unknown option '" + a + "'";
            return result;
        }
        if (i + 1 >= args.size()) {
            result.error = "option '" + a + "' needs a value";
            return result;
        }
        // Steps over the value so that the loop does not read it as an option. Whatever follows is
        // taken, even text that starts with dashes: "--scene --offline" asks for a scene named
        // "--offline".
        const std::string& value = args[++i];
        if (!v->second(value)) {
            result.error = "bad value '" + value + "' for option '" + a + "'";
            return result;
        }
    }
    // This waits until the whole line is read, so the order does not matter: "--seed 5 --replay
    // run" is refused just like "--replay run --seed 5".
    if (o.replay.empty()) return result;
    // A replay brings its own seed, flags and data; only how it shows may be chosen.
    static const std::vector<std::string> allowed = {"--replay", "--window", "--msaa", "--headless", "--screenshot",
                                                     "--after", "--data-dir"};
    // Goes in command-line order, so the error names the first option that does not fit.
    for (const std::string& a : seen)
        if (std::find(allowed.begin(), allowed.end(), a) == allowed.end()) {
            result.error = "option '" + a + "' cannot go with --replay (the recording brings its own)";
            return result;
        }
    return result;
}

// Expects arguments that ParseFlags has accepted, since it does not check that a value follows.
// For example, "--seed 5 --offline --scene demo" becomes "--offline --scene demo".
std::vector<std::string> GameShapingFlags(const std::vector<std::string>& args) {
    static const std::vector<std::string> dropped = {"--record", "--replay", "--data-dir", "--window", "--msaa",
                                                     "--screenshot", "--after", "--frames", "--seed"};
    std::vector<std::string> kept;
    for (size_t i = 0; i < args.size(); ++i) {
        // A switch without a value, so it is handled apart from the dropped list, where the next
        // argument is skipped as well.
        if (args[i] == "--headless") continue;
        if (std::find(dropped.begin(), dropped.end(), args[i]) != dropped.end()) {
            ++i;  // and its value
            continue;
        }
        kept.push_back(args[i]);
    }
    return kept;
}

}  // namespace app
