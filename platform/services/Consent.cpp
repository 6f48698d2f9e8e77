/*
 * Keeps the player's consent answer and runs the page that asks for it. A form request either
 * answers through the service loop with no delay, with an error or because nothing needs asking,
 * or goes to ShowPage, which stores the callback and builds the page. A button or the headless
 * timer then ends in AnswerForm, which records the choice, removes the page and calls the
 * callback. The stored callback doubles as the sign that a form is open.
 */
#include "platform/services/Consent.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/ServiceLoop.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <optional>
#include <utility>

namespace pf::Consent {
namespace {

namespace ui = pf::ui;

ConsentSettings g_settings;
std::optional<bool> g_answer;     // the player's choice on a form
bool g_updated = false;
Done g_pending;                   // the dismissal of the page on screen
Ref<GameObject> g_page;
std::uint64_t g_autoAnswer = 0;

// Without an engine or a UI system it returns with g_page unset, which ShowPage takes as the cue
// to answer by itself.
void BuildPage(const std::string& title) {
    if (!Engine::Exists() || !UiSystem::CurrentOrNull()) return;
    // One above the full-screen ad, 30001 against 30000, so that the ad page does not cover the
    // form.
    Canvas* canvas = ui::MakeCanvas("ConsentForm", AdOverlay::kFullScreenSortOrder + 1);
    SurviveLoads(canvas->Owner());
    Image* dim = ui::MakeDim(canvas, 0.7f);
    Image* panel = ui::MakePanel(dim, "Panel", {920, 900});
    ui::TextLook head;
    head.size = 64.f;
    Text* t = ui::MakeText(panel, title, head, {840, 120});
    t->Rect()->Place({0.5f, 1.f}, {0.f, -110.f}, {840, 120});
    ui::TextLook body;
    body.size = 40.f;
    body.outline = 0.f;
    Text* b = ui::MakeText(panel, "This game and its partners use data to show ads. You can change your choice later in the settings.", body, {800, 320});
    b->SetWrap(true);
    b->Rect()->Place({0.5f, 0.5f}, {0.f, 60.f}, {800, 320});
    ui::ButtonLook yes;
    yes.label.size = 52.f;
    Button* agree = ui::MakeButton(panel, "Consent", {700, 140}, yes, [] { AnswerForm(true); });
    agree->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0.f, 270.f}, {700, 140});
    ui::ButtonLook no;
    no.face = Vec4(0.55f, 0.58f, 0.66f, 1.f);
    no.label.size = 44.f;
    Button* decline = ui::MakeButton(panel, "Do not consent", {700, 120}, no, [] { AnswerForm(false); });
    decline->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0.f, 110.f}, {700, 120});
    g_page = canvas->Owner();
}

void ShowPage(const std::string& title, Done dismissed) {
    // Stored before the page or the timer exists, since AnswerForm ignores an answer while no
    // callback is waiting.
    g_pending = std::move(dismissed);
    BuildPage(title);
    // Headless runs (and programs without a UI) answer the page by themselves.
    if (App::IsHeadless() || !g_page.Get())
        g_autoAnswer = ServiceLoop::After(g_settings.headlessFormSeconds, [] { AnswerForm(true); });
}

}  // namespace

void SetSettings(const ConsentSettings& settings) { g_settings = settings; }
const ConsentSettings& Settings() { return g_settings; }

void Reset() {
    g_answer.reset();
    g_updated = false;
    g_pending = {};
    // A leftover timer would otherwise answer the next form with consent.
    ServiceLoop::Cancel(g_autoAnswer);
    if (GameObject* go = g_page.Get(); go && Engine::Exists()) Destroy(go);
    g_page = {};
}

void RequestInfoUpdate(Done done) {
    // Copied now, so changing the settings during the delay does not alter this answer.
    const std::string error = g_settings.updateError;
    ServiceLoop::After(g_settings.updateSeconds, [done = std::move(done), error] {
        g_updated = error.empty();
        if (done) done(error);
    });
}

void LoadAndShowConsentFormIfRequired(Done dismissed) {
    // A set form error wins even when no form is required or the player has already answered.
    if (!g_settings.formError.empty()) {
        const std::string error = g_settings.formError;
        ServiceLoop::After(0.0, [dismissed = std::move(dismissed), error] { if (dismissed) dismissed(error); });
        return;
    }
    if (!g_settings.formRequired || g_answer) {
        ServiceLoop::After(0.0, [dismissed = std::move(dismissed)] { if (dismissed) dismissed(""); });
        return;
    }
    ShowPage("Your privacy", std::move(dismissed));
}

// The player's choice overrides the setting both ways: a decline gives false even though
// canRequestAds is true.
bool CanRequestAds() { return g_answer ? *g_answer : g_settings.canRequestAds; }
bool IsPrivacyOptionsRequired() { return g_settings.privacyOptionsRequired; }

void ShowPrivacyOptionsForm(Done dismissed) {
    if (!g_settings.privacyOptionsRequired) {
        ServiceLoop::After(0.0, [dismissed = std::move(dismissed)] {
            if (dismissed) dismissed("privacy options are not required");
        });
        return;
    }
    // Unlike the consent form, this one opens even when an answer exists, so the player can change
    // it.
    ShowPage("Privacy options", std::move(dismissed));
}

bool IsFormShown() { return static_cast<bool>(g_pending); }

void AnswerForm(bool consent) {
    if (!g_pending) return;
    g_answer = consent;
    ServiceLoop::Cancel(g_autoAnswer);
    if (GameObject* go = g_page.Get(); go && Engine::Exists()) Destroy(go);
    g_page = {};
    Log::Info(consent ? "consent: granted" : "consent: declined");
    // The callback is taken out before it is called, so IsFormShown is already false inside it,
    // and it may open another form without that one being cleared afterwards.
    std::exchange(g_pending, {})("");
}

}  // namespace pf::Consent
