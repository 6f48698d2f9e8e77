#pragma once
// The consent service. The information update answers after a short delay (or with a set
// error); when a form is required it is a page over the game with "Consent" and "Do not consent"
// buttons; the privacy-options form is the same page. Headless runs answer the page by
// themselves after its time (with consent), a window waits for the player. The answers are
// settings, so tests choose them. All answers come on the main thread.
// On a phone the vendor's consent SDK plugs in behind these calls.
#include <functional>
#include <string>

namespace pf {

struct ConsentSettings {
    double updateSeconds = 0.2;
    std::string updateError;            // set: the information update fails with it
    bool formRequired = false;          // a consent form must be shown
    std::string formError;              // set: loading the form fails with it
    bool privacyOptionsRequired = false;
    bool canRequestAds = true;          // the answer when no form decides it
    double headlessFormSeconds = 1.0;   // headless: the page answers itself after this
};

namespace Consent {
using Done = std::function<void(const std::string& error)>;  // error "" on success

void SetSettings(const ConsentSettings& settings);
const ConsentSettings& Settings();
void Reset();  // forget the answers of this process (tests)

void RequestInfoUpdate(Done done);
void LoadAndShowConsentFormIfRequired(Done dismissed);
bool CanRequestAds();
bool IsPrivacyOptionsRequired();
void ShowPrivacyOptionsForm(Done dismissed);

// The page on screen, and the player's answer to it (window buttons, tests).
bool IsFormShown();
void AnswerForm(bool consent);
}  // namespace Consent

}  // namespace pf
