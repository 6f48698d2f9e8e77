// The boot scene (list position 0): the loading screen on a bright sky, with the game's title, a
// ball turning above the bar and a marker riding along it.
#include "scenes/SceneList.h"

#include "monetization/ServiceObjects.h"
#include "platform/anim/AnimationClipDef.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/CanvasLoading.h"

#include <memory>

namespace scenes {
namespace {

using pf::Vec2;
using pf::Vec4;
namespace ui = pf::ui;

constexpr Vec4 kHorizon{0.78f, 0.95f, 0.98f, 1.f};  // pale cyan
constexpr Vec4 kZenith{0.42f, 0.74f, 0.98f, 1.f};   // light blue
constexpr float kBarWidth = 2.f * CanvasLoading::kMarkerHalfRange;
constexpr float kBarHeight = 46.f;

// The sky: horizontal bands from the horizon colour at the bottom to the zenith colour at the top.
void BuildSky(pf::Canvas* canvas) {
    constexpr int kBands = 64;
    pf::Image* base = ui::MakeImage(canvas, "Sky", Vec2(0.f), kZenith);
    base->Rect()->Stretch();
    base->raycastTarget = false;
    for (int b = 0; b < kBands; ++b) {
        const float t = float(b) / float(kBands - 1);
        pf::Image* band = ui::MakeImage(base, "Band", Vec2(0.f), kHorizon * (1.f - t) + kZenith * t);
        band->Rect()->SetAnchors({0.f, float(b) / kBands}, {1.f, float(b + 1) / kBands});
        band->Rect()->SetSizeDelta({0.f, 2.f});  // a sliver of overlap: no seams between bands
        band->raycastTarget = false;
    }
}

void BuildTitle(pf::Canvas* canvas) {
    ui::TextLook look;
    look.size = 168.f;
    look.outline = 11.f;
    pf::Text* title = ui::MakeText(canvas, "NUMROLL", look, {1000, 240});
    title->Rect()->Place({0.5f, 0.5f}, {0.f, 420.f}, {1000, 240});
    ui::TextLook sub;
    sub.size = 60.f;
    sub.outline = 5.f;
    sub.color = ui::kGold;
    pf::Text* tag = ui::MakeText(canvas, "roll it, grow it!", sub, {900, 90});
    tag->Rect()->Place({0.5f, 0.5f}, {0.f, 250.f}, {900, 90});
}

// A pool ball with its number; it turns over and over while the game loads.
pf::Image* BuildBall(pf::Canvas* canvas) {
    pf::Image* ball = ui::MakeImage(canvas, "Ball", {300, 300}, Vec4(1.f, 0.42f, 0.5f, 1.f), pf::Shape2D::Circle);
    ball->Rect()->Place({0.5f, 0.5f}, {0.f, -60.f}, {300, 300});
    ball->raycastTarget = false;
    pf::Image* spot = ui::MakeImage(ball, "Spot", {160, 160}, ui::kWhite, pf::Shape2D::Circle);
    spot->raycastTarget = false;
    ui::TextLook number;
    number.size = 104.f;
    number.outline = 0.f;
    number.color = Vec4(0.2f, 0.18f, 0.3f, 1.f);
    ui::MakeText(spot, "8", number, {160, 140});
    return ball;
}

struct BarParts {
    pf::Slider* slider;
    pf::RectTransform* marker;
};

BarParts BuildBar(pf::Canvas* canvas) {
    const float r = kBarHeight * 0.5f;
    pf::Image* track = ui::MakeImage(canvas, "LoadingBar", {kBarWidth, kBarHeight}, Vec4(0.1f, 0.2f, 0.4f, 0.35f),
                                     pf::Shape2D::RoundedRect, r);
    track->Rect()->Place({0.5f, 0.5f}, {0.f, -420.f}, {kBarWidth, kBarHeight});
    track->raycastTarget = false;
    pf::Image* fill = ui::MakeImage(track, "Fill", Vec2(0.f), ui::kGreen, pf::Shape2D::RoundedRect, r);
    fill->Rect()->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    fill->Rect()->SetPivot({0.f, 0.5f});
    fill->raycastTarget = false;
    auto* slider = track->Owner()->AddComponent<pf::Slider>();
    slider->interactable = false;
    slider->SetFillRect(fill->Rect());

    // The marker rides above the bar: a little pin pointing down at the progress.
    pf::Image* pin = ui::MakeImage(track, "Character", {86, 86}, ui::kGold, pf::Shape2D::Circle);
    pin->Rect()->SetAnchoredPosition({-CanvasLoading::kMarkerHalfRange, 84.f});
    pin->edgeDepth = 6.f;
    pin->raycastTarget = false;
    ui::MakeIcon(pin, "▼", {44, 44}, Vec4(0.55f, 0.32f, 0.05f, 1.f));
    return {slider, pin->Rect()};
}

// "Take 001": the loading label breathes.
pf::Animator* BuildLoadingLabel(pf::Canvas* canvas) {
    ui::TextLook look;
    look.size = 56.f;
    look.outline = 4.f;
    pf::Text* label = ui::MakeText(canvas, "Loading...", look, {600, 80});
    label->Rect()->Place({0.5f, 0.5f}, {0.f, -520.f}, {600, 80});

    auto clip = std::make_shared<pf::AnimationClipDef>();
    clip->name = "Take 001";
    clip->loop = true;
    clip->AddFloat([](pf::GameObject* target, float a) {
        if (auto* text = target->GetComponent<pf::Text>()) text->color.a = a;
    }, {{0.f, 1.f, pf::KeyInterp::Smooth}, {0.7f, 0.35f, pf::KeyInterp::Smooth}, {1.4f, 1.f}});
    auto* animator = label->Owner()->AddComponent<pf::Animator>();
    animator->AddState("Idle", nullptr);
    animator->AddState("Take 001", clip);
    return animator;
}

}  // namespace

void BuildBoot() {
    pf::Canvas* canvas = ui::MakeCanvas("CanvasLoading", 0);
    BuildSky(canvas);
    BuildTitle(canvas);
    pf::Image* ball = BuildBall(canvas);
    const BarParts bar = BuildBar(canvas);
    pf::Animator* alpha = BuildLoadingLabel(canvas);

    auto* loading = canvas->Owner()->AddComponent<CanvasLoading>();
    loading->slider = bar.slider;
    loading->character = bar.marker;
    loading->alpha = alpha;
    loading->ball = ball;
    // The analytics wrapper must exist on the boot screen's first frame (it sends start_loading).
    BuildAnalyticsService();
}

}  // namespace scenes
