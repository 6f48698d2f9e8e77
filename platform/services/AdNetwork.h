#pragma once
// The ad-mediation service. Locally it is a small ad network that really serves ads: units load
// after a latency and fill at a rate, a full-screen ad is an overlay with a countdown and a close
// button (it closes by itself when the countdown ends, so headless runs go on), banner and
// medium-rectangle views sit on the screen, and every impression pays a revenue notification.
// Latency, fill rate, load and display failures are settings, so tests and QA inject faults.
// Every notification arrives on the main thread through the service loop.
//
// On a phone the vendor's mediation SDK plugs in behind the same calls: initialise with the SDK
// key, per-unit load/show, and the notifications of AdUnitEvents.
#include "platform/core/Transform.h"
#include "platform/services/ServiceLoop.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pf {

enum class AdFormat { Interstitial, Rewarded, Banner, MRec, AppOpen };
const char* AdFormatName(AdFormat format);  // "INTER", "REWARDED", "BANNER", "MREC", "APPOPEN"

// Where a banner or medium rectangle sits.
enum class AdViewPosition { BottomCenter, Centered, TopCenter };

struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;       // AdFormatName
    std::string networkName;
    std::string placement;
    double revenue = 0.0;     // USD
};

struct AdError {
    int code = 0;
    std::string message;
};

// What the service tells about itself once initialised.
struct SdkConfiguration {
    std::string countryCode;
};

// The notifications of one unit. Full-screen units use all but expanded/collapsed; view units
// (banner, medium rectangle) use loaded, load failed, clicked, revenue, expanded and collapsed.
struct AdUnitEvents {
    Signal<const std::string&, const AdInfo&> loaded;
    Signal<const std::string&, const AdError&> loadFailed;
    Signal<const std::string&, const AdInfo&> displayed;
    Signal<const std::string&, const AdError&, const AdInfo&> displayFailed;
    Signal<const std::string&, const AdInfo&> hidden;
    Signal<const std::string&, const AdInfo&> clicked;
    Signal<const std::string&, const AdInfo&> revenuePaid;
    Signal<const std::string&, const AdInfo&> rewardReceived;
    Signal<const std::string&, const AdInfo&> expanded;
    Signal<const std::string&, const AdInfo&> collapsed;
};

struct AdNetworkSettings {
    double initSeconds = 0.3;         // until the service reports initialised
    double loadSeconds = 1.0;         // load latency of every unit
    double fillRate = 1.0;            // chance that a load fills, 0..1
    bool failLoads = false;           // every load fails ("load failure")
    bool failDisplays = false;        // every show fails ("display failure")
    double interstitialSeconds = 5.0; // countdown of a shown interstitial
    double rewardedSeconds = 8.0;     // countdown of a rewarded video (the reward comes at its end)
    double appOpenSeconds = 4.0;
    double revenuePerImpression = 0.0015;  // USD
    std::string networkName = "LocalNetwork";
    std::string countryCode = "US";
    std::uint64_t seed = 1;           // the fill draws; separate from the game's random
    bool showOverlay = true;          // draw full-screen ads and ad views with the UI toolkit
};

class AdNetwork {
public:
    static AdNetwork& Get();

    static void SetSettings(const AdNetworkSettings& settings);
    static const AdNetworkSettings& Settings();
    // Back to a fresh, uninitialised service (tests, program end).
    static void Reset();

    // --- service ---------------------------------------------------------------------------------
    void SetSdkKey(const std::string& key);   // kept, never logged
    void SetUserId(const std::string& id);    // kept, never logged
    void SetCreativeDebuggerEnabled(bool on) { creativeDebugger_ = on; }
    Signal<const SdkConfiguration&>& Initialized() { return initialized_; }
    void InitializeSdk();
    bool IsInitialized() const { return initialized_done_; }
    bool HasSdkKey() const { return !sdkKey_.empty(); }

    // Every unit's notifications; subscribing creates the unit's record.
    AdUnitEvents& Events(const std::string& adUnitId);

    // --- full-screen units (interstitial, rewarded, app-open) ----------------------------------
    void Load(const std::string& adUnitId, AdFormat format);
    bool IsReady(const std::string& adUnitId) const;
    void Show(const std::string& adUnitId, const std::string& placement = "");
    // A full-screen ad is on screen.
    bool IsShowingFullScreen() const { return showing_ != nullptr; }
    // Seconds left on the shown ad's countdown (0 when none).
    double ShowingSecondsLeft() const;
    // The viewer's close button: ends the shown ad now (a rewarded video closed before its end
    // pays no reward).
    void CloseShowing();

    // --- views (banner, medium rectangle) --------------------------------------------------------
    void CreateView(const std::string& adUnitId, AdFormat format, AdViewPosition position);
    void SetViewExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    void SetViewBackground(const std::string& adUnitId, Vec4 color);
    void UpdateViewPosition(const std::string& adUnitId, AdViewPosition position);
    void ShowView(const std::string& adUnitId);
    void HideView(const std::string& adUnitId);
    bool IsViewShowing(const std::string& adUnitId) const;
    AdViewPosition ViewPosition(const std::string& adUnitId) const;
    // Medium rectangles load like full-screen units; banners refresh by themselves.
    void LoadView(const std::string& adUnitId);

    // Counters for tests and the debug overlay.
    int ShownCount(AdFormat format) const;

    struct Unit;
    struct Showing;
    ~AdNetwork();

private:
    AdNetwork();
    Unit& UnitOf(const std::string& adUnitId);
    const Unit* FindUnit(const std::string& adUnitId) const;
    void FinishLoad(const std::string& adUnitId, std::uint64_t loadId);
    void Display(const std::string& adUnitId, const std::string& placement);
    void Tick();
    void EndShowing(bool completed);
    void RefreshView(Unit& unit);
    AdInfo InfoOf(const Unit& unit, const std::string& placement) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    Signal<const SdkConfiguration&> initialized_;
    bool initialized_done_ = false;
    bool initStarted_ = false;
    bool creativeDebugger_ = false;
    std::string sdkKey_;
    std::string userId_;
    std::unique_ptr<Showing> showing_;
};

}  // namespace pf
