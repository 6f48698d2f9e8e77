/*
 * Decides which of two privacy notices to show and records the player's answer. Build lays out the
 * screen and fills the references; Setup then starts a routine that looks up the region and waits
 * for it with a time limit. The lookup callback just sets isCalifornia and _isDetectCountryDone,
 * which the routine polls. The routine ends by taking over a stored answer or by showing a panel,
 * whose buttons go through Answer. isComplete tells other code that an answer is there.
 */
#include "monetization/CDPR_CCPA.h"

#include "base/Timer.h"
#include "data/PrefKeys.h"
#include "monetization/Country.h"
#include "monetization/ServicesConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/OpenUrl.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/GeoLocation.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <memory>

namespace {
pf::Ref<pf::Behaviour> g_ins;
const pf::Vec2 kOffScreen{0.f, -1000.f};
}  // namespace

CDPR_CCPA* CDPR_CCPA::Ins() {
    pf::Behaviour* b = g_ins.Get();
    return b && !b->IsDestroyPending() ? static_cast<CDPR_CCPA*>(b) : nullptr;
}

void CDPR_CCPA::OnCreate() { g_ins = this; }  // the newest wins
void CDPR_CCPA::OnDestroy() {
    // Since a newer screen may have taken the registration, an older one that goes later must
    // leave it alone.
    if (g_ins.Get() == this) g_ins = {};
}

void CDPR_CCPA::OnStart() {
    if (setupOnStart) Setup();
}

void CDPR_CCPA::Setup() { StartRoutine(SetupRoutine()); }

pf::Routine CDPR_CCPA::SetupRoutine() {
    // Both flags are reset so that a repeated Setup waits for its own lookup instead of passing at
    // once on the last one's result.
    isComplete = false;
    _isDetectCountryDone = false;
    // Both contents stay parked off screen until the region is known; the chosen one is moved to
    // zero at the end.
    if (pf::RectTransform* t = transContentGDPR.Get()) t->SetAnchoredPosition(kOffScreen);
    if (pf::RectTransform* t = transContentCCPA.Get()) t->SetAnchoredPosition(kOffScreen);

    DetectCountry();
    // Owned jointly by the timer and the wait condition, so the timer can still write to it
    // whenever it fires.
    auto waitOver = std::make_shared<bool>(false);
    Timer::Schedule(this, kRegionWaitSeconds, [waitOver] { *waitOver = true; });
    auto doneOrOver = [this, waitOver] { return _isDetectCountryDone || *waitOver; };
    // An answer after 1 second continues then. With none after 3 seconds the routine goes on with
    // isCalifornia as it stands, false on a new screen, which leads to the general notice.
    co_await pf::WaitUntil{std::move(doneOrOver)};

    // Stored on each run, before the early return below, so the region is also refreshed for a
    // player who has already answered.
    PrefKeys::IsCalifornia.Set(isCalifornia ? 1 : 0);
    toggleAge = isCalifornia ? toggleAgeCCPA : toggleAgeGDPR;
    isComplete = false;
    // Has separates "not asked yet" from a stored refusal, which is the value 0.
    if (PrefKeys::CDPR_CCPA.Has()) {
        isAgree = PrefKeys::CDPR_CCPA.Get(0) == 1;
        if (pf::GameObject* g = GDPR.Get()) g->SetActive(false);
        if (pf::GameObject* c = CCPA.Get()) c->SetActive(false);
        isComplete = true;
        co_return;
    }
    pf::GameObject* panel = (isCalifornia ? CCPA : GDPR).Get();
    pf::RectTransform* content = (isCalifornia ? transContentCCPA : transContentGDPR).Get();
    if (panel) panel->SetActive(true);
    if (content) content->SetAnchoredPosition(pf::Vec2(0.f));
}

// The answer may come after the wait is over: it then only updates the field.
void CDPR_CCPA::DetectCountry() {
    const GeolocationSettings& geo = ServicesConfig::Current().geolocation;
    const pf::Ref<pf::Behaviour> self(this);
    pf::GeoLocation::Lookup(geo.url, geo.timeoutSeconds, geo.maxBytes,
                            [self](bool ok, const std::string& body, const std::string& error) {
                                auto* screen = static_cast<CDPR_CCPA*>(self.Get());
                                if (!screen) return;
                                if (!ok) {
                                    pf::Log::Warning("Region check failed: " + error);
                                    // A failed lookup counts as outside California, so the player
                                    // gets the general notice.
                                    screen->isCalifornia = false;
                                } else {
                                    std::string parseError;
                                    const auto country = Country::Parse(body, parseError);
                                    if (!country) pf::Log::Warning("Region check answer unreadable: " + parseError);
                                    // An unreadable answer gives false, and so does one without a
                                    // regionName, because Parse leaves that member empty.
                                    screen->isCalifornia = country && country->regionName.find("California") != std::string::npos;
                                }
                                // Set after isCalifornia, which the routine reads once this is
                                // true, and set on failure too, so an error does not cost the full
                                // wait.
                                screen->_isDetectCountryDone = true;
                            });
}

void CDPR_CCPA::Answer(bool agree) {
    isAgree = agree;
    PrefKeys::CDPR_CCPA.Set(agree ? 1 : 0);
    isComplete = true;
    // Child 0 is the dimmed backdrop that Build adds first, with both panels beneath it, so hiding
    // it removes the whole notice. A child placed before it would be hidden in its stead.
    if (pf::Transform* t = GetTransform(); t && t->ChildCount() > 0) t->Child(0)->Owner()->SetActive(false);
}

void CDPR_CCPA::Btn_Agree() { Answer(true); }
void CDPR_CCPA::BtnNoThanks() { Answer(false); }
// Opens the policy page without storing an answer, so the notice stays up.
void CDPR_CCPA::Btn_Ruler2() { pf::OpenUrl(ServicesConfig::Current().privacyPolicyUrl); }

// --- the screen --------------------------------------------------------------------------------

namespace {

namespace ui = pf::ui;

// Carries the parts of one notice from BuildNotice to Build, which copies them into the screen's
// references.
struct Notice {
    pf::GameObject* panel;
    pf::GameObject* toggle;
    pf::RectTransform* content;
};

// Builds one notice; both regions share this layout and differ in name, title and body. The button
// callbacks hold screen as a plain pointer, which relies on the buttons living under the screen's
// own canvas object.
Notice BuildNotice(pf::Component* parent, const char* name, const char* title, const char* body, CDPR_CCPA* screen) {
    pf::Image* panel = ui::MakePanel(parent, name, {960, 1200});
    pf::Image* content = ui::MakeImage(panel, "Content", {900, 1140}, pf::Vec4(0.f));
    // The content image is fully transparent and serves to group its children, so it must not
    // catch touches itself.
    content->raycastTarget = false;
    ui::TextLook head;
    head.size = 64.f;
    pf::Text* t = ui::MakeText(content, title, head, {860, 120});
    t->Rect()->Place({0.5f, 1.f}, {0.f, -90.f}, {860, 120});
    ui::TextLook text;
    text.size = 40.f;
    text.outline = 0.f;
    pf::Text* b = ui::MakeText(content, body, text, {820, 460});
    b->SetWrap(true);
    b->Rect()->Place({0.5f, 0.5f}, {0.f, 150.f}, {820, 460});

    // The age confirmation: a box that ticks.
    ui::ButtonLook box;
    box.face = pf::Vec4(1.f);
    box.label.color = ui::kGreen;
    box.label.outline = 0.f;
    pf::Button* toggle = ui::MakeButton(content, "", {90, 90}, box);
    toggle->GetComponent<pf::RectTransform>()->Place({0.5f, 0.5f}, {-340.f, -140.f}, {90, 90});
    pf::Text* tick = toggle->GetComponentInChildren<pf::Text>();
    // The label text is the whole state of the box: empty is unticked, and each click swaps it
    // with the tick mark.
    toggle->onClick.AddListener([tick] {
        if (tick) tick->SetText(tick->GetText().empty() ? "✓" : "");
    });
    pf::Text* age = ui::MakeText(content, "I am 16 or older", text, {600, 90});
    age->Rect()->Place({0.5f, 0.5f}, {60.f, -140.f}, {600, 90});

    ui::ButtonLook agree;
    agree.label.size = 52.f;
    pf::Button* yes = ui::MakeButton(content, "Agree", {700, 140}, agree, [screen] { screen->Btn_Agree(); });
    yes->GetComponent<pf::RectTransform>()->Place({0.5f, 0.f}, {0.f, 300.f}, {700, 140});
    ui::ButtonLook no;
    no.face = pf::Vec4(0.55f, 0.58f, 0.66f, 1.f);
    no.label.size = 44.f;
    pf::Button* thanks = ui::MakeButton(content, "No, thanks", {700, 120}, no, [screen] { screen->BtnNoThanks(); });
    thanks->GetComponent<pf::RectTransform>()->Place({0.5f, 0.f}, {0.f, 150.f}, {700, 120});
    ui::ButtonLook link;
    // A clear face with no edge makes this button look like a plain text link.
    link.face = pf::Vec4(0.f);
    link.edgeDepth = 0.f;
    link.label.size = 36.f;
    link.label.color = ui::kBlue;
    link.label.outline = 0.f;
    pf::Button* policy = ui::MakeButton(content, "Privacy policy", {500, 70}, link, [screen] { screen->Btn_Ruler2(); });
    policy->GetComponent<pf::RectTransform>()->Place({0.5f, 0.f}, {0.f, 50.f}, {500, 70});
    // Stays hidden until SetupRoutine picks one of the two panels.
    panel->Owner()->SetActive(false);
    return {panel->Owner(), toggle->Owner(), content->Rect()};
}

}  // namespace

CDPR_CCPA* CDPR_CCPA::Build() {
    // One step below the ad overlay's order, so ad views are drawn over the notice and not under
    // it.
    pf::Canvas* canvas = ui::MakeCanvas("CDPR_CCPA", pf::AdOverlay::kViewSortOrder - 1);
    auto* screen = canvas->Owner()->AddComponent<CDPR_CCPA>();
    pf::Image* notice = ui::MakeDim(canvas, 0.6f);  // the first child: hidden once answered
    notice->Owner()->SetName("Notice");
    const Notice gdpr = BuildNotice(notice, "GDPR", "Your data, your choice",
                                    "We and our partners use your data to personalise ads and to measure how the game is "
                                    "played. You can withdraw your consent at any time in the settings.",
                                    screen);
    const Notice ccpa = BuildNotice(notice, "CCPA", "California privacy notice",
                                    "California residents may opt out of the sale of personal information. Choose "
                                    "\"No, thanks\" to opt out; you can change this later in the settings.",
                                    screen);
    screen->GDPR = gdpr.panel;
    screen->CCPA = ccpa.panel;
    screen->toggleAgeGDPR = gdpr.toggle;
    screen->toggleAgeCCPA = ccpa.toggle;
    screen->transContentGDPR = gdpr.content;
    screen->transContentCCPA = ccpa.content;
    return screen;
}
