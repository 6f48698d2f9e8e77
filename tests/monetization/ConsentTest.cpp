// Consent at start-up: an error never blocks the game, a form holds the game almost frozen until
// it is answered, and a refusal keeps app-open ads away while the mediated ads still work.
#include "tests/monetization/MonetizationFixture.h"

#include "platform/core/Log.h"

namespace montest {
namespace {

class ConsentFlow : public Services {};

TEST_F(ConsentFlow, AnUpdateErrorStillSetsUpBothAdServices) {
    config.consent.updateError = "network unreachable";
    pf::LogCapture log;
    Start();
    EXPECT_TRUE(Ads().IsMediationInitialize);
    EXPECT_TRUE(AppOpenAdsManager::Instance()->isSetup);
    EXPECT_EQ(log.Count("CONSENT ERROR network unreachable"), 1);
}

TEST_F(ConsentFlow, ARequiredFormSlowsTheGameUntilItIsAnswered) {
    config.consent.formRequired = true;
    config.consent.headlessFormSeconds = 2.0;
    Start(/*waitForSetup=*/false);
    ASSERT_TRUE(RunUntil([] { return pf::Consent::IsFormShown(); }, Frames(5)));
    EXPECT_FLOAT_EQ(pf::Time().timeScale, AdsManager::kConsentTimeScale);
    EXPECT_FALSE(Ads().IsMediationInitialize);
    ASSERT_TRUE(RunUntil([] { return AdsManager::Ins()->_isAdsSetupDone; }, Frames(10)));
    EXPECT_FLOAT_EQ(pf::Time().timeScale, 1.f);
    EXPECT_TRUE(pf::Consent::CanRequestAds());
}

TEST_F(ConsentFlow, ARefusalMeansNoAppOpenAdsButRewardedVideosStillPlay) {
    config.consent.formRequired = true;
    Start(/*waitForSetup=*/false);
    ASSERT_TRUE(RunUntil([] { return pf::Consent::IsFormShown(); }, Frames(5)));
    // The player presses "Do not consent" on the page.
    pf::Button* decline = nullptr;
    for (pf::Button* b : engine.FindObjectsOfType<pf::Button>())
        if (b->Owner()->Name() == "Do not consent") decline = b;
    Tap(decline);
    ASSERT_TRUE(RunUntil([] { return AdsManager::Ins()->_isAdsSetupDone; }, Frames(10)));
    EXPECT_FALSE(AppOpenAdsManager::Instance()->isSetup);
    Run(8.f);
    EXPECT_EQ(pf::AdNetwork::Get().ShownCount(pf::AdFormat::AppOpen), 0);
    WaitForAds();
    bool rewarded = false;
    Ads().ShowRewardedAd("Upgrade income", [&] { rewarded = true; });
    Run(3.5f);
    EXPECT_TRUE(rewarded);
}

TEST_F(ConsentFlow, PrivacyOptionsFormRefreshesItsButton) {
    Start();
    ASSERT_TRUE(Ads().IsPrivacyOptionRequired());  // the shipped settings ask for them
    pf::GameObject* button = pf::GameObject::Create("PrivacyButton");
    Ads().ShowPrivacyOptionsForm(button);
    EXPECT_TRUE(pf::Consent::IsFormShown());
    pf::Consent::AnswerForm(true);
    EXPECT_TRUE(button->ActiveSelf());

    config.consent.privacyOptionsRequired = false;
    pf::Consent::SetSettings(config.consent);
    pf::LogCapture log;
    Ads().ShowPrivacyOptionsForm(button);
    Run(0.1f);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(log.Count("Error showing privacy options form with error: "), 1);
}

}  // namespace
}  // namespace montest
