/*
 * Keeps a rewarded-ad button in step with whether a video can be shown. OnEnable prepares the
 * canvas group and icon and starts Check, which polls availability and switches between two looks
 * when it changes. OnUpdate turns the icon while the unavailable look is on. SetLoadNeeded(false)
 * makes the button permanently available until loading is needed again or the component is
 * re-enabled.
 */
#include "monetization/CheckAdsReward.h"

#include "base/Yielders.h"
#include "monetization/AdsManager.h"
#include "monetization/MediationManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// The icon turns about its own centre: its pivot moves there and the icon stays where it is (an
// icon placed by a corner or an edge would swing about that point).
void PivotOnCentre(pf::RectTransform* rect) {
    const pf::Vec2 centre(0.5f);
    if (rect->Pivot() == centre || rect->AnchorMin() != rect->AnchorMax()) return;
    // Moving the pivot alone would shift the icon, so the position takes up the difference: a 40 x
    // 40 icon with pivot (0, 0) moves by (20, 20).
    const pf::Vec2 shift = (centre - rect->Pivot()) * rect->SizeDelta();
    rect->SetPivot(centre);
    rect->SetAnchoredPosition(rect->AnchoredPosition() + shift);
}

}  // namespace

void CheckAdsReward::OnEnable() {
    pf::CanvasGroup* group = GetComponent<pf::CanvasGroup>();
    if (!group) group = Owner()->AddComponent<pf::CanvasGroup>();
    group_ = group;
    if (pf::Image* icon = imgIconAds.Get()) {
        auto* rect = icon->GetComponent<pf::RectTransform>();
        PivotOnCentre(rect);
        iconSize_ = rect->SizeDelta();
    }
    isLoadNeeded = true;
    isAds = false;
    // Unequal on purpose: the first pass of Check sees a change and applies the unavailable look.
    isAdsOld = true;
    StartRoutine(Check());
}

CheckAdsReward* CheckAdsReward::AddTo(pf::Button* button, pf::Image* icon) {
    auto* check = button->Owner()->AddComponent<CheckAdsReward>();
    check->imgIconAds = icon;
    if (pf::Image* face = button->GetComponent<pf::Image>()) {
        check->btnImg = face;
        check->imgOn = face->color;
    }
    return check;
}

pf::CanvasGroup* CheckAdsReward::Group() const { return group_.Get(); }

void CheckAdsReward::SetLoadNeeded(bool needed) {
    if (needed == isLoadNeeded) return;
    isLoadNeeded = needed;
    if (!needed) {
        SetAvailableLook();
        return;
    }
    isAds = false;
    isAdsOld = true;
}

pf::Routine CheckAdsReward::Check() {
    for (;;) {
        if (imgIconAds.Get()) {
            if (isLoadNeeded) {
                // The look follows the result of the previous pass, so a change in availability
                // shows one kCheckSeconds interval after it is measured.
                if (isAds != isAdsOld) {
                    isAdsOld = isAds;
                    if (isAds) SetAvailableLook();
                    else SetUnavailableLook();
                }
                const AdsManager* ads = AdsManager::Ins();
                const MediationManager* mediation = MediationManager::Ins();
                const bool reachable = pf::App::InternetReachability() != pf::Reachability::NotReachable;
                // Marketing mode counts as available even without a network or mediation.
                isAds = (ads && ads->isMkt) || (reachable && mediation && mediation->isRewardedVideoAvailable());
            } else {
                SetAvailableLook();
            }
        }
        co_await Yielders::Get(kCheckSeconds);
    }
}

void CheckAdsReward::RestoreIcon() {
    if (pf::Image* icon = imgIconAds.Get()) icon->GetComponent<pf::RectTransform>()->SetSizeDelta(iconSize_);
}

void CheckAdsReward::SetAvailableLook() {
    if (pf::CanvasGroup* g = group_.Get()) {
        g->interactable = true;
        g->blocksRaycasts = true;
        g->alpha = 1.f;
    }
    RestoreIcon();
    turning_ = false;
    angle_ = 0.f;
    if (pf::Image* icon = imgIconAds.Get()) icon->GetTransform()->SetLocalEuler(pf::Vec3(0.f));
    if (pf::Image* button = btnImg.Get()) button->color = imgOn;
}

void CheckAdsReward::SetUnavailableLook() {
    if (pf::CanvasGroup* g = group_.Get()) {
        // The button colour is left alone; the blocked input and the turning icon mark this state.
        g->interactable = false;
        g->alpha = 1.f;
    }
    RestoreIcon();
    turning_ = true;
}

// The unavailable icon turns one full turn (about the view axis, clockwise) every two seconds.
void CheckAdsReward::OnUpdate() {
    if (!turning_) return;
    pf::Image* icon = imgIconAds.Get();
    if (!icon) return;
    angle_ -= 360.f / kTurnSeconds * pf::Time().deltaTime;
    // Keeps the angle small over long waits: -358.2 minus 3.6 is -361.8, which becomes -1.8. It is
    // advanced before the early return below, so the turn resumes at the right place.
    if (angle_ <= -360.f) angle_ += 360.f;
    if (pf::App::SkipsUnseenWork()) return;  // the turn only shows
    icon->GetTransform()->SetLocalEuler(pf::Vec3(0.f, 0.f, angle_));
}
