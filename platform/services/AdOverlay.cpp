#include "platform/services/AdOverlay.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <map>

namespace pf::AdOverlay {
namespace {

namespace ui = pf::ui;

// The objects behind the current page. A default-constructed value means that no page is up.
struct FullScreen {
    Ref<GameObject> root;
    Ref<Text> countdown;
    AdFormat format = AdFormat::Interstitial;
};
FullScreen g_full;
std::map<std::string, Ref<GameObject>> g_views;

// Without an engine or a UI system the show calls draw nothing and return, which lets the ad flow
// run headless.
bool CanDraw() { return Engine::Exists() && UiSystem::CurrentOrNull(); }

std::string CountdownText(AdFormat format, double secondsLeft) {
    // Rounding up keeps the number above zero until the time is really over: 4.2 seconds read as 5
    // and 0.1 as 1. Only at zero or below does the closing or reward text appear.
    const int s = int(std::ceil(std::max(0.0, secondsLeft)));
    if (format == AdFormat::Rewarded) return s > 0 ? "Reward in " + std::to_string(s) : "Reward earned!";
    return s > 0 ? "Closes in " + std::to_string(s) : "Closing...";
}

const char* Title(AdFormat format) {
    switch (format) {
    case AdFormat::Rewarded: return "REWARDED VIDEO";
    case AdFormat::AppOpen: return "WELCOME BACK";
    default: return "ADVERTISEMENT";
    }
}

}  // namespace

void ShowFullScreen(AdFormat format, const std::string& networkName, double seconds, std::function<void()> onClose) {
    // Runs even when nothing can be drawn afterwards, so a stale page never stays registered.
    HideFullScreen();
    if (!CanDraw()) return;
    Canvas* canvas = ui::MakeCanvas("AdFullScreen", kFullScreenSortOrder);
    SurviveLoads(canvas->Owner());
    Image* page = ui::MakeImage(canvas, "Page", Vec2(0.f), Vec4(0.05f, 0.06f, 0.1f, 0.96f));
    page->Rect()->Stretch();  // catches every touch under the close button

    // The "creative": a bright card with the network's name.
    Image* card = ui::MakePanel(page, "Creative", {860, 860}, Vec4(0.98f, 0.55f, 0.2f, 1.f), 60.f);
    card->Rect()->Place({0.5f, 0.5f}, {0.f, 120.f}, {860, 860});
    // The card is decoration: with its own hit testing off, touches there are left to the page
    // behind it.
    card->raycastTarget = false;
    ui::TextLook title;
    title.size = 72.f;
    Text* t = ui::MakeText(card, Title(format), title, {800, 140});
    t->Rect()->Place({0.5f, 0.5f}, {0.f, 230.f}, {800, 140});
    ui::MakeIcon(card, format == AdFormat::Rewarded ? "★" : "▶", {260, 260})->raycastTarget = false;
    ui::TextLook small;
    small.size = 48.f;
    Text* net = ui::MakeText(card, networkName, small, {800, 90});
    net->Rect()->Place({0.5f, 0.5f}, {0.f, -300.f}, {800, 90});

    ui::TextLook big;
    big.size = 72.f;
    big.color = ui::kGold;
    // Starts from the full duration, so the label is right before the first UpdateFullScreen call.
    Text* countdown = ui::MakeText(page, CountdownText(format, seconds), big, {900, 120});
    countdown->Rect()->Place({0.5f, 0.5f}, {0.f, -500.f}, {900, 120});

    ui::ButtonLook closeLook;
    closeLook.face = Vec4(0.85f, 0.85f, 0.9f, 1.f);
    closeLook.radius = 60.f;
    closeLook.edgeDepth = 8.f;
    closeLook.label.size = 72.f;
    closeLook.label.color = ui::kOutline;
    closeLook.label.outline = 0.f;
    // The button takes over the callback. It does not remove the page by itself; the callback has
    // to lead to HideFullScreen.
    Button* close = ui::MakeButton(page, "✕", {130, 130}, closeLook, std::move(onClose));
    close->Owner()->SetName("Close");
    close->GetComponent<RectTransform>()->Place({1.f, 1.f}, {-110.f, -130.f}, {130, 130});

    // Recorded so that later calls can find the page; the format is kept because the countdown
    // wording depends on it.
    g_full.root = canvas->Owner();
    g_full.countdown = countdown;
    g_full.format = format;
}

void UpdateFullScreen(double secondsLeft) {
    // Does nothing when no page was drawn or its label is gone, so callers may tick without
    // checking.
    if (Text* t = g_full.countdown.Get()) t->SetText(CountdownText(g_full.format, secondsLeft));
}

void HideFullScreen() {
    // The object may already have gone with its scene or the engine, so both are checked before
    // Destroy.
    if (GameObject* go = g_full.root.Get(); go && Engine::Exists()) Destroy(go);
    // Clearing the handles here makes IsFullScreenShown() false at once, whenever the object
    // itself is torn down.
    g_full = FullScreen{};
}

bool IsFullScreenShown() { return g_full.root.Get() != nullptr; }

void ShowView(const std::string& adUnitId, AdFormat format, AdViewPosition position, Vec4 background) {
    // A view is rebuilt, not edited, so a new position or background takes effect by calling this
    // again with the same id.
    HideView(adUnitId);
    if (!CanDraw()) return;
    Canvas* canvas = ui::MakeCanvas("AdView", kViewSortOrder);
    SurviveLoads(canvas->Owner());
    const bool mrec = format == AdFormat::MRec;
    // The medium rectangle is three canvas units per ad pixel: 300 by 250 becomes 900 by 750.
    const Vec2 size = mrec ? Vec2(900, 750) : Vec2(1080, 170);  // 300×250 and a phone-wide strip
    // The caller's background colours just the banner strip; a medium rectangle keeps its fixed
    // blue.
    const Vec4 face = mrec ? Vec4(0.2f, 0.45f, 0.85f, 1.f) : background;
    Image* view = ui::MakeImage(canvas, mrec ? "MRec" : "Banner", size, face, mrec ? Shape2D::RoundedRect : Shape2D::Rect, 24.f);
    // The view and its label take no touches, so controls underneath stay usable.
    view->raycastTarget = false;
    // The anchor is a fraction of the canvas with y pointing up: 0 is the bottom edge, 1 the top
    // and 0.5 the middle.
    const Vec2 anchor = position == AdViewPosition::BottomCenter ? Vec2(0.5f, 0.f)
                        : position == AdViewPosition::TopCenter  ? Vec2(0.5f, 1.f)
                                                                 : Vec2(0.5f, 0.5f);
    view->Rect()->Place(anchor, {0.f, 0.f}, size);  // the pivot sits on the anchor: flush with the edge
    ui::TextLook look;
    look.size = mrec ? 60.f : 44.f;
    Text* label = ui::MakeText(view, mrec ? "Ad · medium rectangle" : "Ad · banner", look);
    label->raycastTarget = false;
    g_views[adUnitId] = canvas->Owner();
}

void HideView(const std::string& adUnitId) {
    const auto it = g_views.find(adUnitId);
    // Hiding an unknown or already hidden unit is harmless, which ShowView relies on for its first
    // call.
    if (it == g_views.end()) return;
    if (GameObject* go = it->second.Get(); go && Engine::Exists()) Destroy(go);
    // The entry goes even if its object was already destroyed, so the map keeps no dead handles
    // for hidden units.
    g_views.erase(it);
}

bool IsViewShown(const std::string& adUnitId) {
    const auto it = g_views.find(adUnitId);
    // An entry alone is not enough: the object it refers to must still exist.
    return it != g_views.end() && it->second.Get();
}

}  // namespace pf::AdOverlay
