#pragma once
// On a rewarded-ad button: greys the button out (not touchable, its ad icon turning) while no
// video is ready, and shows it available once one is (always in marketing mode). It checks twice
// a second while the button is active.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace pf {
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

    // The looks (also used by the checks).
    void SetAvailableLook();
    void SetUnavailableLook();
    bool IsTurning() const { return turning_; }
    pf::CanvasGroup* Group() const { return group_.Get(); }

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
