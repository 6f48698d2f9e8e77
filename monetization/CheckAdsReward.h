#pragma once
// On a rewarded-ad button: greys the button out (not touchable, its ad icon turning) while no
// video is ready, and shows it available once one is (always in marketing mode). It checks twice
// a second while the button is active.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace pf {
class Button;
class CanvasGroup;
class Image;
}  // namespace pf

class CheckAdsReward : public pf::Behaviour {
public:
    static constexpr float kCheckSeconds = 0.5f;
    static constexpr float kTurnSeconds = 2.f;  // one full turn of the icon while unavailable

    pf::Ref<pf::Image> imgIconAds;
    pf::Ref<pf::Image> btnImg;     // optional
    pf::Vec4 imgOn{1.f};           // the button's face in the available look
    bool isLoadNeeded = false;
    bool isAds = false;
    bool isAdsOld = false;

    // Puts the helper on a rewarded-ad button whose ad icon is `icon`; the button's face as it is
    // now is its available look.
    static CheckAdsReward* AddTo(pf::Button* button, pf::Image* icon);

    // On a button that pays with money or with an ad: a video is looked for only while the ad
    // pays. Not needed: the button looks available at once; needed again: the checks start over
    // as on enabling (unavailable until a pass finds a video).
    void SetLoadNeeded(bool needed);

    // The looks (also used by the checks).
    void SetAvailableLook();
    void SetUnavailableLook();
    bool IsTurning() const { return turning_; }
    pf::CanvasGroup* Group() const;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    pf::Routine Check();
    void RestoreIcon();

    pf::Ref<pf::CanvasGroup> group_;
    pf::Vec2 iconSize_{0.f};
    bool turning_ = false;
    float angle_ = 0.f;
};
