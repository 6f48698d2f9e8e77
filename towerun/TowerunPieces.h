#pragma once
// The small Towerun track pieces. Each has a trigger collider and acts on the rider through the
// sensor that enters it: spinning walls take a ball, a raised road's end drops the stack, lava
// melts and pits swallow balls while the rider is in them, jump pads throw the stack, ice boxes
// give two balls, coins on the road pay two coins, and a spin circle turns the walls it carries.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenHandle.h"

class WallSpin : public pf::Behaviour {
protected:
    void OnTriggerEnter(pf::Collider* other) override;
};

class EndHighRoad : public pf::Behaviour {
public:
    int fallHeight = 1;

protected:
    void OnTriggerEnter(pf::Collider* other) override;
};

class LavarPool : public pf::Behaviour {
public:
    float meltDuration = 0.f;  // seconds per melted ball; about 0 turns the pool off

protected:
    void OnTriggerEnter(pf::Collider* other) override;
    void OnTriggerExit(pf::Collider* other) override;
};

class TheDeep : public pf::Behaviour {
public:
    float fallDuration = 0.f;  // seconds per fallen ball; about 0 turns the pit off

protected:
    void OnTriggerEnter(pf::Collider* other) override;
    void OnTriggerExit(pf::Collider* other) override;
};

class JumpPadTowerun : public pf::Behaviour {
public:
    int height = 2;

protected:
    void OnTriggerEnter(pf::Collider* other) override;
};

class IceBox : public pf::Behaviour {
public:
    static constexpr int kBalls = 2;

protected:
    void OnTriggerEnter(pf::Collider* other) override;
};

class MoneyOnRoad : public pf::Behaviour {
public:
    static constexpr float COLLECT_FLY_HEIGHT = 5.0f;
    static constexpr int kCoins = 2;

    pf::Transform* modelTransform = nullptr;
    pf::Transform* cachedTransform = nullptr;
    pf::TweenHandle spinTween;
    bool collected = false;

protected:
    void OnCreate() override;
    void OnTriggerEnter(pf::Collider* other) override;
};

class SpinCircle : public pf::Behaviour {
public:
    static constexpr float kDefaultSpinDuration = 12.f;

    float spinDuration = 0.f;  // seconds per turn; about 0 means 12
    pf::Transform* spinner = nullptr;

protected:
    void OnCreate() override;
};
