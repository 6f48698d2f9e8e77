/*
 * Fades a full-screen white cover in or out through an animator with three states. Template builds
 * the cover, the clips and the triggers; FlashIn and FlashOut then only fire a trigger through
 * Fire. Each clip drives SetCover, which sets the alpha and the touch blocking together.
 */
#include "shell/CanvasFlashScreen.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <memory>

namespace {

// The cover's alpha; it takes touches only while it shows, so a flash blocks double taps.
void SetCover(pf::GameObject* cover, float alpha) {
    if (auto* image = cover->GetComponent<pf::Image>()) {
        image->color.a = alpha;
        // The small threshold frees touches at the very end of a fade, when the cover can no
        // longer be seen.
        image->raycastTarget = alpha > 0.01f;
    }
}

// Builds a clip with two keys on the child named "Cover", so that name must match the image made
// in Template.
pf::AnimationClipPtr CoverClip(const char* name, float from, float to, float seconds) {
    auto clip = std::make_shared<pf::AnimationClipDef>();
    clip->name = name;
    clip->AddFloat(SetCover, {{0.f, from}, {seconds, to}}, "Cover");
    return clip;
}

}  // namespace

void CanvasFlashScreen::Fire(const char* trigger) {
    pf::Animator* animator = anim.Get();
    if (!animator) {
        pf::Log::Error(std::string("CanvasFlashScreen: no animator for \"") + trigger + "\"");
        return;
    }
    animator->SetTrigger(trigger);
    animator->Step(0.f);  // the clip's first pose now, not after this frame is drawn
}

void CanvasFlashScreen::FlashIn() { Fire("in"); }

void CanvasFlashScreen::FlashOut() { Fire("out"); }

UICanvas* CanvasFlashScreen::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasFlashScreen", kSortOrder);
    pf::Image* cover = pf::ui::MakeImage(canvas, "Cover", pf::Vec2(0.f), pf::Vec4(1.f, 1.f, 1.f, 0.f));
    cover->Rect()->Stretch();
    // Matches the clear starting colour, so the cover blocks nothing before a clip first sets it.
    cover->raycastTarget = false;

    pf::GameObject* go = canvas->Owner();
    auto* animator = go->AddComponent<pf::Animator>();
    animator->updateMode = pf::Animator::UpdateMode::Unscaled;
    // Both keys hold alpha 0 at time 0, which gives a resting state with a clear cover.
    animator->AddState("Idle", CoverClip("Idle", 0.f, 0.f, 0.f));
    animator->AddState("In", CoverClip("In", 0.f, 1.f, kInSeconds));
    animator->AddState("Out", CoverClip("Out", 1.f, 0.f, kOutSeconds));
    // Starting from any state lets one flash interrupt the other. The clips have fixed ends, so
    // "out" starts from full white even if "in" was not finished.
    animator->AddTriggerTransition(pf::Animator::kAnyState, "in", "In");
    animator->AddTriggerTransition(pf::Animator::kAnyState, "out", "Out");

    auto* screen = go->AddComponent<CanvasFlashScreen>();
    screen->anim = animator;
    return screen;
}
