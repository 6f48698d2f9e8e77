#pragma once
// Base of the player's ball and the enemy balls: a score that never drops below 0, a size that
// follows the score, the score label, the roll animations, and a registry that finds a ball from
// its collider (trigger handlers only see colliders).
#include "platform/core/Component.h"
#include "platform/tween/TweenHandle.h"

#include <memory>
#include <string>

namespace pf {
class Animator;
class Collider;
class Material;
class MeshRenderer;
}  // namespace pf
class BallDisplayUI;

class Balls : public pf::Behaviour {
public:
    static constexpr float kMinSize = 1.3f;
    static constexpr float kMaxSize = 2.2f;
    static constexpr float kSizeRange = 0.9000001f;  // 2.2 − 1.3 in single precision
    static constexpr float kScoreOfFullSize = 250.f;
    static constexpr float kResizeSeconds = 0.35f;

    pf::GameObject* rootObject = nullptr;    // own object when unset
    pf::Transform* transform = nullptr;      // own transform when unset
    pf::MeshRenderer* renderer = nullptr;    // Setup gives it the skin material
    pf::Collider* modelCollider = nullptr;   // the collider the registry knows this ball by
    pf::Animator* anim = nullptr;
    pf::Transform* modelPivot = nullptr;     // scaled to the ball's size
    BallDisplayUI* ballDisplayUI = nullptr;  // may be absent
    int Score = 0;
    pf::TweenHandle curUpsizeTween;
    std::string curAnim;

    // The live ball registered under this collider, or null.
    static Balls* GetBall(const pf::Collider* collider);
    static size_t RegisteredCount();

    // Base rule: 1.3 + 0.9 × score / 250 (limited to 1.3..2.2 only when applied).
    virtual float CalculateSize(int score) const;
    // The base rule limited to at most 2.2.
    static float CalculateSizeStatic(int score);
    // Applies a size, limited to 1.3..2.2: at once when snapping, else over 0.35 s.
    void UpdateSize(float size, bool snap);
    // Adds a signed change (the score stays at or above 0), resizes and shows the new score.
    virtual void UpdateScore(int change);
    // Sets the score (below 0 becomes 0) and resizes; the label is not touched.
    void SetScore(int score);
    // Gives the renderer the skin, sets the score as given and resizes.
    void Setup(int score, std::shared_ptr<pf::Material> skin);
    // Sets the animator trigger `name` unless it is already the last one (or `force`).
    void PlayAnim(const std::string& name, bool force);
    void PauseAnim(bool pause);
    // Changes the collider the registry knows this ball by.
    void SetModelCollider(pf::Collider* collider);

    // Enemy balls answer true: the player's ball eats them, or is thrown back by them.
    virtual bool IsEnemyBall() const { return false; }
    // An enemy ball eaten by the player's ball removes itself (with its effect and sound).
    virtual void DelelteBall() {}

protected:
    void OnCreate() override;
    void OnDestroy() override;
    // Called on every step of a size change with the size reached.
    virtual void OnSizeApplied(float size);

private:
    void Register();
    void Unregister();
};
