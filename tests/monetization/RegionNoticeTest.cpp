// The region privacy notice: the geolocation answer picks the notice, a failed or slow check
// counts as outside California, and the stored answer is never asked again.
#include "tests/common/LoopbackServer.h"
#include "tests/monetization/MonetizationFixture.h"

#include "data/PrefKeys.h"
#include "monetization/CDPR_CCPA.h"
#include "monetization/Country.h"
#include "platform/net/OpenUrl.h"
#include "platform/services/GeoLocation.h"

namespace montest {
namespace {

using testutil::LoopbackServer;
using testutil::Route;

// These tests never call Start(), so the fixture's own `config` is not applied. Open writes
// straight into ServicesConfig::Current(), and the geolocation check goes to the loopback server.
class RegionNotice : public Services {
protected:
    LoopbackServer server;
    // With a 1 ms sleep in each Step, the 180 frames of Frames(3) leave the server at least 180 ms
    // of real time to answer.
    RegionNotice() { pacedFrames = true; }

    // The settings are in place before the screen is built and before a frame runs. The caller
    // must step frames afterwards to let the check go on.
    CDPR_CCPA* Open(const std::string& url) {
        ServicesConfig::Current().geolocation.url = url;
        ServicesConfig::Current().geolocation.timeoutSeconds = 1.0;
        ServicesConfig::Current().privacyPolicyUrl = "https://numroll.example/privacy";
        CDPR_CCPA* screen = CDPR_CCPA::Build();
        screen->setupOnStart = true;
        return screen;
    }
    // An empty handle counts as not shown. Otherwise the panel's own active flag decides.
    bool Shown(const pf::Ref<pf::GameObject>& panel) const { return panel.Get() && panel.Get()->ActiveSelf(); }
};

TEST_F(RegionNotice, ACaliforniaAnswerShowsTheCaliforniaNotice) {
    server.Set("/geo", Route::Answer(200, R"({"status":"success","country":"United States","regionName":"California","lat":37.7})"));
    CDPR_CCPA* screen = Open(server.Url("/geo"));
    ASSERT_TRUE(RunUntil([screen] { return screen->_isDetectCountryDone; }, Frames(3)));
    // Six more frames after the check is done, so the notice is up before the panels are looked
    // at.
    Run(0.1f);
    EXPECT_EQ(server.LastMethod(), "POST");
    EXPECT_TRUE(screen->isCalifornia);
    EXPECT_TRUE(Shown(screen->CCPA));
    EXPECT_FALSE(Shown(screen->GDPR));
    // Choosing the panel also chooses the toggle: both handles must lead to the same object.
    EXPECT_EQ(screen->toggleAge.Get(), screen->toggleAgeCCPA.Get());
    // The -1 is the fallback for a value never stored, which keeps "not asked yet" apart from a
    // stored 0.
    EXPECT_EQ(PrefKeys::IsCalifornia.Get(-1), 1);
}

TEST_F(RegionNotice, EveryFailedOrStrangeAnswerCountsAsOutsideCalifornia) {
    server.Set("/other", Route::Answer(200, R"({"regionName":"Bavaria"})"));
    server.Set("/garbage", Route::Answer(200, "<html>nope</html>"));
    // Valid JSON with the right word in it, but an array where an object is needed.
    server.Set("/shape", Route::Answer(200, R"(["California"])"));
    server.Set("/number", Route::Answer(200, R"({"regionName": 5})"));
    server.Set("/huge", Route::Huge());
    server.Set("/hang", Route::Hang());
    server.Set("/loop", Route::RedirectTo("/loop"));
    const std::string urls[] = {server.Url("/other"), server.Url("/garbage"), server.Url("/shape"),
                                server.Url("/number"), server.Url("/huge"), server.Url("/hang"),
                                server.Url("/loop"), LoopbackServer::DeadUrl("/geo")};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        CDPR_CCPA* screen = Open(url);
        Run(3.5f);  // the check answers, or the 3 s wait gives up on it
        EXPECT_FALSE(screen->isCalifornia);
        EXPECT_TRUE(Shown(screen->GDPR));
        EXPECT_FALSE(Shown(screen->CCPA));
        // A failed check is stored as 0, the same as a real answer from elsewhere.
        EXPECT_EQ(PrefKeys::IsCalifornia.Get(-1), 0);
        // The screen and the geolocation state both go, so the next address starts with neither.
        engine.DestroyImmediate(screen->Owner());
        pf::GeoLocation::Reset();
    }
}

TEST_F(RegionNotice, TheAnswerIsStoredAndReloadedWithoutAskingAgain) {
    server.Set("/geo", Route::Answer(200, R"({"regionName":"Ontario"})"));
    CDPR_CCPA* first = Open(server.Url("/geo"));
    ASSERT_TRUE(RunUntil([first] { return first->_isDetectCountryDone; }, Frames(3)));
    Run(0.1f);
    // Refusing also completes the notice: isComplete says a choice was made, isAgree says which
    // one.
    first->BtnNoThanks();
    EXPECT_TRUE(first->isComplete);
    EXPECT_FALSE(first->isAgree);
    EXPECT_EQ(PrefKeys::CDPR_CCPA.Get(-1), 0);
    // The first child is switched off and the screen's own object stays, so its fields can still
    // be read above.
    EXPECT_FALSE(first->GetTransform()->Child(0)->Owner()->ActiveSelf());
    engine.DestroyImmediate(first->Owner());

    CDPR_CCPA* later = Open(server.Url("/geo"));
    // No button is pressed on this second screen, so it has to complete from the stored refusal.
    ASSERT_TRUE(RunUntil([later] { return later->isComplete; }, Frames(5)));
    EXPECT_FALSE(later->isAgree);
    EXPECT_FALSE(Shown(later->GDPR));
    EXPECT_FALSE(Shown(later->CCPA));
}

TEST_F(RegionNotice, ThePolicyButtonOpensOnlyAWebPage) {
    CDPR_CCPA* screen = Open("");
    std::string opened;
    // The handler refers to the local `opened`, so it must be removed before the test returns.
    pf::SetOpenUrlHandler([&](const std::string& url) { opened = url; });
    screen->Btn_Ruler2();
    EXPECT_EQ(opened, "https://numroll.example/privacy");
    opened.clear();
    // Changed after the screen was built: the button reads the address when pressed, and a file
    // path must not reach the handler.
    ServicesConfig::Current().privacyPolicyUrl = "/usr/bin/xterm";
    screen->Btn_Ruler2();
    EXPECT_TRUE(opened.empty());
    pf::SetOpenUrlHandler({});
}

TEST(CountryAnswer, MembersAreReadAsText) {
    std::string error;
    // Numbers become their text and null becomes an empty string, so one odd member does not spoil
    // the answer.
    const auto c = Country::Parse(R"({"status":"success","regionName":"California","lat":37.77,"zip":94103,"org":null})", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->regionName, "California");
    EXPECT_EQ(c->lat, "37.77");
    EXPECT_EQ(c->zip, "94103");
    EXPECT_EQ(c->org, "");
    for (const char* bad : {"", "[]", "\"California\"", "{\"regionName\":", "null"}) {
        EXPECT_FALSE(Country::Parse(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // One byte over the size limit is refused.
    EXPECT_FALSE(Country::Parse(std::string(Country::kMaxAnswerBytes + 1, ' '), error));
}

}  // namespace
}  // namespace montest
