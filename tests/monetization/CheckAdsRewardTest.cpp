// The rewarded-ad button helper: unavailable (not touchable, icon turning) until a video is
// ready, then available; always available in marketing mode, even offline.
#include "tests/monetization/MonetizationFixture.h"

#include "monetization/CheckAdsReward.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace montest {
namespace {

class RewardButton : public Services {
protected:
    CheckAdsReward* MakeButton() {
        pf::Canvas* canvas = pf::ui::MakeCanvas("Screen");
        pf::Button* button = pf::ui::MakeButton(canvas, "x3", {400, 160});
        pf::Image* icon = pf::ui::MakeIcon(button, "▶", {80, 80});
        auto* check = button->Owner()->AddComponent<CheckAdsReward>();
        check->imgIconAds = icon;
        check->btnImg = button->GetComponent<pf::Image>();
        check->imgOn = pf::Vec4(0.2f, 0.9f, 0.3f, 1.f);
        return check;
    }
};

TEST_F(RewardButton, TurnsAvailableOnceAVideoIsReady) {
    config.adNetwork.fillRate = 0.0;  // nothing fills until the network recovers below
    Start();
    CheckAdsReward* check = MakeButton();
    Run(0.6f);  // the first passes: unavailable
    ASSERT_NE(check->Group(), nullptr);
    EXPECT_FALSE(check->Group()->interactable);
    EXPECT_TRUE(check->IsTurning());
    const float before = check->imgIconAds.Get()->GetTransform()->LocalEuler().z;
    Run(0.25f);
    EXPECT_NE(check->imgIconAds.Get()->GetTransform()->LocalEuler().z, before);
    pf::AdNetworkSettings recovered = pf::AdNetwork::Settings();
    recovered.fillRate = 1.0;
    pf::AdNetwork::SetSettings(recovered);
    ASSERT_TRUE(RunUntil([] { return MediationManager::Ins()->isRewardedVideoAvailable(); }, Frames(40)));
    Run(1.1f);
    EXPECT_TRUE(check->Group()->interactable);
    EXPECT_FALSE(check->IsTurning());
    EXPECT_EQ(check->btnImg.Get()->color, check->imgOn);
}

TEST_F(RewardButton, MarketingModeLooksAvailableEvenOffline) {
    Start();
    online = false;
    Ads().isMkt = true;
    CheckAdsReward* check = MakeButton();
    Run(1.2f);
    EXPECT_TRUE(check->Group()->interactable);
    Ads().isMkt = false;
    Run(1.2f);
    EXPECT_FALSE(check->Group()->interactable);  // offline: no video counts as ready
}

}  // namespace
}  // namespace montest
