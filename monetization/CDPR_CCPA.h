#pragma once
// The region privacy notice: finds out through IP geolocation whether the player is in
// California, then shows the California notice there and the general data-protection notice
// elsewhere, and stores the player's answer. A player who answered once is not asked again.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace pf {
class RectTransform;
}

class CDPR_CCPA : public pf::Behaviour {
public:
    static CDPR_CCPA* Ins();

    static constexpr float kRegionWaitSeconds = 3.f;

    pf::Ref<pf::GameObject> GDPR;
    pf::Ref<pf::GameObject> CCPA;
    pf::Ref<pf::GameObject> toggleAgeGDPR;
    pf::Ref<pf::GameObject> toggleAgeCCPA;
    pf::Ref<pf::RectTransform> transContentGDPR;
    pf::Ref<pf::RectTransform> transContentCCPA;
    pf::Ref<pf::GameObject> toggleAge;
    bool isComplete = false;
    bool isAgree = false;
    bool isCalifornia = false;
    bool _isDetectCountryDone = false;
    bool setupOnStart = false;  // a scene that shows the notice at start sets this

    void Setup();
    void Btn_Agree();
    void BtnNoThanks();
    void Btn_Ruler2();

    // The screen with both notices, as the editor laid it out (both hidden until Setup).
    static CDPR_CCPA* Build();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    pf::Routine SetupRoutine();
    void DetectCountry();
    void Answer(bool agree);
};
