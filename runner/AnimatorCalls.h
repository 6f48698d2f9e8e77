#pragma once
// The few animator calls of the ball and rider code. They live in their own file because the
// animator's key type and the tween curves' key type share a name, so no file of the runner that
// holds curves can include the animator's header.
#include <string>

namespace pf {
class Animator;
class GameObject;
}  // namespace pf

namespace AnimatorCalls {

void SetTrigger(pf::Animator* animator, const std::string& name);
void ResetTrigger(pf::Animator* animator, const std::string& name);
void SetSpeed(pf::Animator* animator, float speed);
// The animator on the object or below it, inactive parts included.
pf::Animator* Find(pf::GameObject* object);
// Adds the ball's animator: "Idle" (still), "Slow Spin" and "Spin" (rolling), each entered by the
// trigger of its name, rolling the node at `rolledPath` under the object.
pf::Animator* AddBallAnimator(pf::GameObject* ball, const std::string& rolledPath);

}  // namespace AnimatorCalls
