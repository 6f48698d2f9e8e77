/*
 * Holds the fighting rules shared by the player and the bots. CollectSnow first creates a ball and
 * then raises power, which SetPower turns into size and position and SpeedFactor into slower
 * movement. ShootTheBall gives the ball away, while HumanDown and SnowBallBroken work out a push
 * direction and join in FallDown. That clears the ball and power, moves the pivot and starts the
 * two timers that end the fall and the protection.
 */
#include "snowbrawl/Character.h"

#include "base/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/render/WorldText.h"
#include "platform/tween/Tween.h"
#include "runner/Human.h"
#include "snowbrawl/BallHolder.h"
#include "snowbrawl/CanvasGameplaySnowbrawl.h"
#include "snowbrawl/SnowBall.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace {

pf::Vec3 Flat(pf::Vec3 v) {
    v.y = 0.f;
    return v;
}

// A near-zero vector gives zero instead of a division by almost nothing; FallDown takes zero as
// "no direction".
pf::Vec3 NormalizedOrZero(const pf::Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : pf::Vec3(0.f);
}

}  // namespace

void Character::OnCreate() {
    if (!charPivot) charPivot = GetTransform();
    SetHaveProtection(false);
}

void Character::OnDestroy() { pushTween_.Kill(); }

void Character::SetName(const std::string& name) {
    charName = name;
    if (nameTmp) nameTmp->text = name;
}

float Character::SpeedFactor() const {
    // Falls in a straight line from 1 to 2/3: power 10 gives 1 - 0.5 / 3, about 0.83, so a base
    // speed of 5 becomes about 4.17.
    return 1.f - float(std::min(power, kSlowestPower)) / float(kSlowestPower) * (1.f / 3.f);
}

void Character::SetPower(int value) {
    power = value;
    // CollectSnow adds one at a time, so the look of 19 is already in place when 20 arrives.
    if (value >= kSlowestPower) return;  // the look stays that of power 19
    if (value <= 0) {
        if (ballPivot) {
            ballPivot->SetLocalScale(pf::Vec3(1.f));
            ballPivot->SetLocalPosition({ballPivot->LocalPosition().x, ballPivot->LocalPosition().y, -0.5f});
        }
        if (charTf) charTf->SetLocalPosition({charTf->LocalPosition().x, charTf->LocalPosition().y, 0.f});
        if (humanHolderTf)
            humanHolderTf->SetLocalPosition({humanHolderTf->LocalPosition().x, humanHolderTf->LocalPosition().y, -0.9f});
        return;
    }
    // The offsets balance: charTf moves back by 0.05 per power and its two children move forward
    // by as much. At power 10 the ball pivot is at -1.4 + 0.9 = -0.5 and the rider at -1.4 + 0.5 =
    // -0.9, the same sums as at power 0.
    const float p = float(value);
    if (ballPivot) {
        ballPivot->SetLocalScale(pf::Vec3(1.f + 0.1f * p));
        ballPivot->SetLocalPosition({ballPivot->LocalPosition().x, ballPivot->LocalPosition().y, 0.4f + 0.05f * p});
    }
    if (charTf) charTf->SetLocalPosition({charTf->LocalPosition().x, charTf->LocalPosition().y, -0.9f - 0.05f * p});
    if (humanHolderTf)
        humanHolderTf->SetLocalPosition({humanHolderTf->LocalPosition().x, humanHolderTf->LocalPosition().y, 0.05f * p});
}

void Character::SetHaveProtection(bool on) {
    haveProtection = on;
    if (protectionObj) protectionObj->SetActive(on);
}

void Character::SetScore(int value) {
    score = value;
    if (canvasGP) canvasGP->UpdateScoreBoard(id, value);
}

void Character::Init(int characterId) {
    id = characterId;
    isFall = false;
    power = 1;  // stored without changing the look
    SetHaveProtection(false);
}

void Character::PlayModel(const std::string& animation) {
    if (human) human->PlayAnim(animation);
}

void Character::FallDown(Character* attacker, pf::Vec3 push) {
    isFall = true;
    haveBall = false;
    ++knockDownCount;
    SetHaveProtection(true);
    // Must come before SetPower(0), because the break is given the power the ball had.
    if (ballHolder) ballHolder->BreakBall(power);
    SetPower(0);
    if (attacker && attacker->IsPlayerCharacter()) SpawnMoney();

    push = NormalizedOrZero(Flat(push));
    // Each axis is limited separately: a push along +x from x = 6 aims at 10 but stops at 8.5.
    pf::Vec3 to = charPivot->Position() + push * KNOCKBACK_DISTANCE;
    to.x = std::clamp(to.x, -kArenaLimit, kArenaLimit);
    to.z = std::clamp(to.z, -kArenaLimit, kArenaLimit);
    pushTween_.Kill();
    pushTween_ = pf::Tween::Move(charPivot, to, duration).SetEase(pf::Ease::OutQuart);
    // Turns the character to face where the hit came from. With no direction the old rotation
    // stays.
    if (glm::dot(push, push) > 0.f) charPivot->SetRotation(pf::LookRotation(-push));
    PlayModel("DownUp");

    // A new knock-down restarts both waits.
    StopRoutine(standUpTask_);
    StopRoutine(protectionTask_);
    const pf::Ref<Character> self(this);
    standUpTask_ = Timer::Schedule(this, kDownSeconds, [self] {
        if (Character* c = self.Get()) c->StandUp();
    });
    protectionTask_ = Timer::Schedule(this, kProtectionSeconds, [self] {
        if (Character* c = self.Get()) c->SetHaveProtection(false);
    });
}

// Pushes away from the attacker's ball. If a part is missing the push stays zero and the character
// falls on the spot.
void Character::HumanDown(Character* other) {
    pf::Vec3 push(0.f);
    if (other && other->ballHolder && charTf)
        push = charTf->Position() - other->ballHolder->GetTransform()->Position();
    FallDown(other, push);
}

void Character::SnowBallBroken(Character* other) {
    pf::Vec3 push(0.f);
    if (other && other->ballHolder && ballHolder && charTf) {
        const pf::Vec3 from = Flat(other->ballHolder->GetTransform()->Position());
        // The direction from the attacker's ball to the broken ball counts four times as much as
        // the one to the rider. FallDown normalizes the sum, so just the ratio matters: (1,0,0)
        // and (0,0,1) give about (0.97, 0, 0.24).
        push = NormalizedOrZero(Flat(ballHolder->GetTransform()->Position()) - from) * 4.f +
               NormalizedOrZero(Flat(charTf->Position()) - from);
    }
    FallDown(other, push);
}

void Character::StandUp() { isFall = false; }

void Character::CollectSnow() {
    if (isFall) return;
    if (haveBall) {
        SetPower(power + 1);
        return;
    }
    // The first touch creates the ball without raising power here; growth starts with the next
    // one.
    SpawnBall();
    haveBall = true;
}

void Character::ShootTheBall() {
    if (!haveBall) return;
    haveBall = false;
    if (ballHolder)
        if (SnowBall* ball = ballHolder->HandOver()) ball->OnShoot(this);
    // Reset after OnShoot, so the character passed to the ball still has its power during that
    // call.
    SetPower(0);
}
