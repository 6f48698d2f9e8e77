/*
 * Ends the run at the chest in two separate steps. Touching the trigger only passes control to the
 * player's bonus state and turns off the chest camera; Open, called from outside, plays the
 * animation and adds the chest's money once the lid is up.
 */
#include "endings/ChestEnd.h"

#include "endings/EndingLinks.h"
#include "endings/NewEnding.h"
#include "endings/PlayerBonusState.h"
#include "endings/RewardFeedback.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "runner/Feedback.h"
#include "runner/LevelManager.h"
#include "runner/PlayerCon.h"

#include <string>

void ChestEnd::OnCreate() {
    cachedTransform = GetTransform();
    // Both parts start from the identity rotation, the closed pose that Open turns them away from.
    if (chestTransform) chestTransform->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    if (chestLidTransform) chestLidTransform->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
}

void ChestEnd::OnSpawn(const pf::Vec3& localPosition) {
    cachedTransform->SetLocalPosition(localPosition);
    // World positions are taken after the chest has been moved; an unset point falls back to the
    // chest's own position.
    for (size_t i = 0; i < path.size(); ++i) Path[i] = path[i] ? path[i]->Position() : cachedTransform->Position();
}

void ChestEnd::OnTriggerEnter(pf::Collider* other) {
    if (!other || !other->Owner()->CompareTag("Player Ball")) return;
    if (PlayerCon* player = PlayerCon::Ins())
        if (PlayerBonusState* bonus = PlayerBonusState::Of(*player)) bonus->OnReachEndKickBall();
    if (NewEnding* ending = NewEnding::Instance()) ending->TurnOffChestCam();
}

void ChestEnd::Open() {
    Feedback::Haptic(pf::HapticKind::HeavyImpact);
    if (collideFX) collideFX->Play();
    if (chestTransform) {
        // The target is the current position, so the chest hops on the spot.
        pf::Tween::LocalJump(chestTransform, chestTransform->LocalPosition(), kJumpHeight, 1, kOpenSeconds);
        pf::Tween::LocalRotate(chestTransform, pf::Vec3(0.f, -10.f, 0.f), kOpenSeconds);
    }
    const auto opened = [this] {
        // Open may run again and replay the motion, but the money is paid once.
        if (opened_) return;
        opened_ = true;
        for (pf::ParticleSystem* fx : moneyFX)
            if (fx) fx->Play();
        LevelManager* levels = LevelManager::Ins();
        if (!levels) return;
        // Added on top of what the knocked-out balls have set, so the text shows the sum while the
        // label shows the chest's share.
        levels->EarnedMoney += kChestMoney;
        EndingLinks::Call(EndingLinks::updateFakeMoneyText, levels->EarnedMoney);
        // In front of the raised lid, on the ball's side, so the lid does not hide it.
        RewardFeedback::Payout(cachedTransform->TransformPoint(kPayoutLabelAt), "+" + std::to_string(kChestMoney));
    };
    // Without a lid there is no tween to wait for, so the payout follows at once.
    if (chestLidTransform) pf::Tween::LocalRotate(chestLidTransform, pf::Vec3(-80.f, 0.f, 0.f), kOpenSeconds).OnComplete(opened);
    else opened();
}
