/*
 * Simulates an ad network in process: units are loaded, shown and closed on timers, and the
 * results are raised as signals. Load schedules FinishLoad, which marks the unit ready or reports
 * a failure; Show uses up that readiness, and Display fills the single showing_ slot. Tick then
 * reschedules itself until the countdown ends, and EndShowing empties the slot and reports the
 * outcome. Delayed callbacks go through Get() and look units up by id instead of holding pointers.
 * A load that finishes before initialisation is done fails, so InitializeSdk has to come early
 * enough.
 */
#include "platform/services/AdNetwork.h"

#include "platform/core/Log.h"
#include "platform/services/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace pf {

// The record of one ad unit, used for full-screen ads and views alike. ready means a loaded ad is
// waiting; loading means a FinishLoad is still due.
struct AdNetwork::Unit {
    std::string id;
    AdFormat format = AdFormat::Interstitial;
    AdUnitEvents events;
    bool ready = false;
    bool loading = false;
    std::uint64_t loadId = 0;        // a newer load makes an older answer stale
    std::uint64_t loadTask = 0;
    // Views.
    AdViewPosition position = AdViewPosition::BottomCenter;
    Vec4 background{0.f, 0.f, 0.f, 1.f};
    bool viewCreated = false;
    bool viewShowing = false;
    std::map<std::string, std::string> extras;
    int shown = 0;
};

// Exists just while a full-screen ad is up, so a non-null showing_ is itself the "busy" flag.
struct AdNetwork::Showing {
    std::string unitId;
    std::string placement;
    AdFormat format = AdFormat::Interstitial;
    double endsAt = 0.0;
    std::uint64_t tickTask = 0;
};

// std::map keeps its elements in place on insertion, so a Unit reference stays valid when a signal
// handler adds another unit.
struct AdNetwork::Impl {
    std::map<std::string, Unit> units;
    std::mt19937_64 fill{1};
    std::uint64_t nextLoad = 1;
    std::uint64_t initTask = 0;
};

namespace {
// Settings live outside the network object, so they can be set before it exists and survive
// Reset().
AdNetworkSettings g_settings;
std::unique_ptr<AdNetwork> g_network;

constexpr double kTickSeconds = 0.1;  // countdown refresh of a shown ad

// Formats without a duration of their own use the interstitial countdown.
double ShowSeconds(AdFormat format) {
    switch (format) {
    case AdFormat::Rewarded: return g_settings.rewardedSeconds;
    case AdFormat::AppOpen: return g_settings.appOpenSeconds;
    default: return g_settings.interstitialSeconds;
    }
}
}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MRec: return "MREC";
    case AdFormat::AppOpen: return "APPOPEN";
    }
    return "INTER";
}

AdNetwork::AdNetwork() : impl_(std::make_unique<Impl>()) { impl_->fill.seed(g_settings.seed); }
// Defined here because the unique_ptr members need the complete Impl and Showing types to delete
// them.
AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::Get() {
    // The constructor is private, so std::make_unique could not call it.
    if (!g_network) g_network.reset(new AdNetwork());
    return *g_network;
}

void AdNetwork::SetSettings(const AdNetworkSettings& settings) {
    g_settings = settings;
    // A NaN or infinite rate counts as 1, and the clamp then holds the value within 0..1.
    g_settings.fillRate = std::clamp(std::isfinite(settings.fillRate) ? settings.fillRate : 1.0, 0.0, 1.0);
    // Reseeding a live network restarts its fill draws, so the same seed replays the same sequence
    // from here.
    if (g_network) g_network->impl_->fill.seed(g_settings.seed);
}

const AdNetworkSettings& AdNetwork::Settings() { return g_settings; }

void AdNetwork::Reset() {
    if (g_network) {
        // Pending loads, the countdown and the init task are cancelled before the object goes,
        // since their callbacks would call Get() and act on a newly created network.
        for (auto& [id, unit] : g_network->impl_->units) {
            ServiceLoop::Cancel(unit.loadTask);
            AdOverlay::HideView(id);
        }
        if (g_network->showing_) ServiceLoop::Cancel(g_network->showing_->tickTask);
        ServiceLoop::Cancel(g_network->impl_->initTask);
        AdOverlay::HideFullScreen();
    }
    g_network.reset();
}

void AdNetwork::SetSdkKey(const std::string& key) { sdkKey_ = key; }
void AdNetwork::SetUserId(const std::string& id) { userId_ = id; }

void AdNetwork::InitializeSdk() {
    // Repeated calls are ignored even while the first is still waiting, so Initialized() fires
    // once per network.
    if (initStarted_) return;
    initStarted_ = true;
    // The local network serves without a key; a phone SDK would refuse to start.
    Log::Info(sdkKey_.empty() ? "ads: local network starting (no SDK key set)" : "ads: local network starting");
    impl_->initTask = ServiceLoop::After(g_settings.initSeconds, [] {
        AdNetwork& net = Get();
        // Set before the signal, so a handler that asks IsInitialized() or starts loading sees the
        // finished state.
        net.initialized_done_ = true;
        net.initialized_(SdkConfiguration{g_settings.countryCode});
    });
}

// Creates the record on first use, which lets callers subscribe to a unit's events before loading
// it.
AdNetwork::Unit& AdNetwork::UnitOf(const std::string& adUnitId) {
    Unit& unit = impl_->units[adUnitId];
    unit.id = adUnitId;
    return unit;
}

// Queries use this lookup so that asking about an unknown unit does not create one.
const AdNetwork::Unit* AdNetwork::FindUnit(const std::string& adUnitId) const {
    const auto it = impl_->units.find(adUnitId);
    return it == impl_->units.end() ? nullptr : &it->second;
}

AdUnitEvents& AdNetwork::Events(const std::string& adUnitId) { return UnitOf(adUnitId).events; }

AdInfo AdNetwork::InfoOf(const Unit& unit, const std::string& placement) const {
    return AdInfo{unit.id, AdFormatName(unit.format), g_settings.networkName, placement,
                  g_settings.revenuePerImpression};
}

void AdNetwork::Load(const std::string& adUnitId, AdFormat format) {
    Unit& unit = UnitOf(adUnitId);
    unit.format = format;
    // A unit holds at most one ad and one pending load. A repeated call raises no second loaded
    // signal for an ad that is already waiting.
    if (unit.loading || unit.ready) return;
    unit.loading = true;
    unit.loadId = impl_->nextLoad++;
    const std::uint64_t loadId = unit.loadId;
    unit.loadTask = ServiceLoop::After(g_settings.loadSeconds, [adUnitId, loadId] { Get().FinishLoad(adUnitId, loadId); });
}

void AdNetwork::LoadView(const std::string& adUnitId) {
    // The format comes from the unit's record, so CreateView has to run first for the load to
    // carry the view's format.
    Unit& unit = UnitOf(adUnitId);
    Load(adUnitId, unit.format);
}

void AdNetwork::FinishLoad(const std::string& adUnitId, std::uint64_t loadId) {
    Unit& unit = UnitOf(adUnitId);
    // An answer counts only for the load that is still pending under the same id.
    if (!unit.loading || unit.loadId != loadId) return;
    unit.loading = false;
    // Drawn before the outcome is chosen, so each finished load consumes one number even when it
    // fails for another reason, and later fills keep their place in the sequence. The range is
    // half-open: at a fill rate of 0.3, a draw of 0.25 fills and 0.3 does not, while a rate of 0
    // fills nothing.
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(impl_->fill);
    if (!initialized_done_) {
        unit.events.loadFailed(adUnitId, AdError{-1, "SDK not initialized"});
    } else if (g_settings.failLoads) {
        unit.events.loadFailed(adUnitId, AdError{-5001, "Ad failed to load"});
    } else if (draw >= g_settings.fillRate) {
        unit.events.loadFailed(adUnitId, AdError{204, "No fill"});
    } else {
        unit.ready = true;
        unit.events.loaded(adUnitId, InfoOf(unit, ""));
    }
}

bool AdNetwork::IsReady(const std::string& adUnitId) const {
    const Unit* unit = FindUnit(adUnitId);
    return unit && unit->ready;
}

void AdNetwork::Show(const std::string& adUnitId, const std::string& placement) {
    Unit& unit = UnitOf(adUnitId);
    // Built now, so the delayed failure signals report the placement and settings of this call.
    const AdInfo info = InfoOf(unit, placement);
    // Answers come on a later pump, as a real SDK answers after the call returns.
    if (!unit.ready || showing_) {
        // A refusal leaves the unit's readiness alone: an ad turned away because another one is
        // showing can still be shown later.
        const std::string why = showing_ ? "Another ad is showing" : "Ad not ready";
        ServiceLoop::After(0.0, [adUnitId, info, why] { Get().UnitOf(adUnitId).events.displayFailed(adUnitId, AdError{-23, why}, info); });
        return;
    }
    unit.ready = false;  // an ad is shown once
    // Readiness is already cleared, so an ad whose display fails has to be loaded again.
    if (g_settings.failDisplays) {
        ServiceLoop::After(0.0, [adUnitId, info] {
            Get().UnitOf(adUnitId).events.displayFailed(adUnitId, AdError{-4205, "Ad failed to display"}, info);
        });
        return;
    }
    Display(adUnitId, placement);
}

void AdNetwork::Display(const std::string& adUnitId, const std::string& placement) {
    Unit& unit = UnitOf(adUnitId);
    ++unit.shown;
    showing_ = std::make_unique<Showing>();
    showing_->unitId = adUnitId;
    showing_->placement = placement;
    showing_->format = unit.format;
    // The end is stored as an absolute time, so late or uneven ticks do not stretch the countdown.
    // A negative duration ends at once.
    showing_->endsAt = ServiceLoop::Now() + std::max(0.0, ShowSeconds(unit.format));
    if (g_settings.showOverlay)
        AdOverlay::ShowFullScreen(unit.format, g_settings.networkName, ShowSeconds(unit.format), [] { Get().CloseShowing(); });
    const AdInfo info = InfoOf(unit, placement);
    // Raised on a later pump, after Show has returned, with displayed before revenuePaid. If a
    // handler closes the ad, Tick finds showing_ empty and stops.
    showing_->tickTask = ServiceLoop::After(0.0, [adUnitId, info] {
        AdNetwork& net = Get();
        Unit& u = net.UnitOf(adUnitId);
        u.events.displayed(adUnitId, info);
        u.events.revenuePaid(adUnitId, info);
        net.Tick();
    });
}

double AdNetwork::ShowingSecondsLeft() const {
    return showing_ ? std::max(0.0, showing_->endsAt - ServiceLoop::Now()) : 0.0;
}

void AdNetwork::Tick() {
    if (!showing_) return;
    const double left = ShowingSecondsLeft();
    AdOverlay::UpdateFullScreen(left);
    if (left <= 0.0) {
        EndShowing(/*completed=*/true);
        return;
    }
    // The last wait is cut to the time left: with 0.04 s remaining the next tick is due in 0.04 s,
    // not 0.1 s.
    showing_->tickTask = ServiceLoop::After(std::min(kTickSeconds, left), [] { Get().Tick(); });
}

void AdNetwork::CloseShowing() {
    if (!showing_) return;
    // A close pressed once the countdown has reached zero counts as watched to the end, even if
    // the final tick has not run yet.
    EndShowing(/*completed=*/ShowingSecondsLeft() <= 0.0);
}

void AdNetwork::EndShowing(bool completed) {
    // Needs a non-null showing_, which both callers check. Moving it out first frees the slot
    // before any signal is raised, so a hidden handler can show the next ad, and the local object
    // keeps the id and placement alive for the signals below.
    const std::unique_ptr<Showing> done = std::move(showing_);
    ServiceLoop::Cancel(done->tickTask);
    AdOverlay::HideFullScreen();
    Unit& unit = UnitOf(done->unitId);
    const AdInfo info = InfoOf(unit, done->placement);
    // A rewarded video pays its reward when watched to the end, just before it closes.
    if (completed && unit.format == AdFormat::Rewarded) unit.events.rewardReceived(done->unitId, info);
    unit.events.hidden(done->unitId, info);
}

// --- views -----------------------------------------------------------------------------------

void AdNetwork::CreateView(const std::string& adUnitId, AdFormat format, AdViewPosition position) {
    Unit& unit = UnitOf(adUnitId);
    unit.format = format;
    unit.position = position;
    unit.viewCreated = true;
    // A banner loads and refreshes by itself; a medium rectangle waits for LoadView.
    if (format == AdFormat::Banner) Load(adUnitId, format);
}

void AdNetwork::SetViewExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
    UnitOf(adUnitId).extras[key] = value;
}

void AdNetwork::SetViewBackground(const std::string& adUnitId, Vec4 color) { UnitOf(adUnitId).background = color; }

void AdNetwork::UpdateViewPosition(const std::string& adUnitId, AdViewPosition position) {
    Unit& unit = UnitOf(adUnitId);
    unit.position = position;
    RefreshView(unit);
}

void AdNetwork::ShowView(const std::string& adUnitId) {
    Unit& unit = UnitOf(adUnitId);
    if (!unit.viewCreated) {
        Log::Warning("ads: show of a view that was never created");
        return;
    }
    // Showing a visible view again changes nothing, so it is neither counted nor paid twice.
    if (unit.viewShowing) return;
    unit.viewShowing = true;
    ++unit.shown;
    RefreshView(unit);
    // A view pays when it is put on screen with an ad in it.
    if (unit.ready) {
        // Unlike Show, this leaves ready set, so a view that is hidden and shown again counts and
        // pays again.
        const AdInfo info = InfoOf(unit, "");
        ServiceLoop::After(0.0, [adUnitId, info] { Get().UnitOf(adUnitId).events.revenuePaid(adUnitId, info); });
    }
}

void AdNetwork::HideView(const std::string& adUnitId) {
    Unit& unit = UnitOf(adUnitId);
    unit.viewShowing = false;
    RefreshView(unit);
}

bool AdNetwork::IsViewShowing(const std::string& adUnitId) const {
    const Unit* unit = FindUnit(adUnitId);
    return unit && unit->viewShowing;
}

AdViewPosition AdNetwork::ViewPosition(const std::string& adUnitId) const {
    const Unit* unit = FindUnit(adUnitId);
    return unit ? unit->position : AdViewPosition::BottomCenter;
}

// Brings the overlay in line with the record. With showOverlay off nothing is drawn, yet
// viewShowing still answers IsViewShowing.
void AdNetwork::RefreshView(Unit& unit) {
    if (unit.viewShowing && g_settings.showOverlay)
        AdOverlay::ShowView(unit.id, unit.format, unit.position, unit.background);
    else
        AdOverlay::HideView(unit.id);
}

int AdNetwork::ShownCount(AdFormat format) const {
    int n = 0;
    // Counts go by the unit's current format, so a unit reloaded under another format takes its
    // whole count with it.
    for (const auto& [id, unit] : impl_->units)
        if (unit.format == format) n += unit.shown;
    return n;
}

}  // namespace pf
