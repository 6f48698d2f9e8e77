/*
 * Plays the launch sound and stretches every non-null pad's local Y scale to 3 over 0.15 seconds.
 */
#include "endings/JumpPadNewEnd2.h"

#include "platform/tween/Tween.h"
#include "runner/Feedback.h"

void JumpPadNewEnd2::OnJump() {
    Feedback::Sound(SoundType::End2JumpPad);
    for (pf::Transform* pad : padTransforms)
        if (pad) pf::Tween::Scale(pad, pf::Vec3(pad->LocalScale().x, kSpringHeight, pad->LocalScale().z), SCALE_DURATION).SetEase(pf::Ease::Linear);
}
