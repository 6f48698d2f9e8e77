#pragma once
// One of the creatures running down the kick-ball ending's road. It hops, spins and squashes on
// the spot until the ending starts, then runs ahead; the ball that hits it earns 2 coins. An
// emoji over its head says how it feels: calm while it waits, scared once it runs, knocked out
// when hit (that one rises and goes).
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/Template.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenHandle.h"

#include <vector>

class PoorCreature : public pf::Behaviour {
public:
    static constexpr float SPIN_DURATION = 0.75f;
    static constexpr float JUMP_POWER = 3.f;
    static constexpr float JUMP_DURATION = 0.75f;
    static constexpr int kMoney = 2;
    static constexpr float kRunDistance = 30.f;
    static constexpr float kRunSeconds = 5.f;
    // emojiObjs, in this order.
    static constexpr int kCalmEmoji = 0, kScaredEmoji = 1, kHitEmoji = 2, kEmojiCount = 3;
    static constexpr float kHitEmojiRise = 1.2f;
    static constexpr float kHitEmojiSeconds = 0.8f;

    pf::Template<pf::GameObject> bloodEffect;
    pf::Transform* jumpTransform = nullptr;
    pf::Transform* scaleTransform = nullptr;
    pf::Transform* spinTransform = nullptr;
    pf::AnimationCurve scaleAC = pf::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    std::vector<pf::GameObject*> emojiObjs;
    pf::Transform* cachedTransform = nullptr;
    pf::Ref<pf::GameObject> human;  // its rider model
    pf::Vec3 startScale{1.2f, 0.8f, 1.2f};
    pf::Vec3 jumpScale{0.8f, 1.2f, 0.8f};

    void SetLocalPosition(const pf::Vec3& position);
    void OnSpawn();
    void Activate();
    bool IsHit() const { return hit_; }
    // Shows emojiObjs[index] alone (none for an index out of range); ShownEmoji answers it, -1 for none.
    void ShowEmoji(int index);
    int ShownEmoji() const;

protected:
    void OnCreate() override;
    void OnTriggerEnter(pf::Collider* other) override;

private:
    void StartIdleMotion();

    pf::TweenHandle run_;
    bool hit_ = false;
};
