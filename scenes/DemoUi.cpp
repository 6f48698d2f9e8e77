// The demo scene's UI: the home-screen furniture of the game (level and money at the top,
// a panel with Latin and CJK texts, a sound button, a scrolling grid of level buttons), built
// with the UI toolkit's builders at the 1080×1920 reference.
#include "scenes/DemoScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

#include <string>

namespace scenes {
namespace {

using pf::Vec2;
using pf::Vec4;
namespace ui = pf::ui;

// A short bright chime (two rising square notes), like the coin sound.
pf::AudioClipPtr Chime() {
    // The recipe is built and synthesised only on the first call. Later calls return the same
    // clip, so repeated clicks share one sound.
    static const pf::AudioClipPtr clip = [] {
        pf::SynthRecipe r;
        r.name = "demo_chime";
        r.gain = 0.8f;
        for (int i = 0; i < 2; ++i) {
            pf::SynthNote n;
            // The second note starts at 0.07 while the first lasts until 0.09, so the two overlap
            // by 0.02 instead of leaving a gap.
            n.start = 0.07f * float(i);
            n.duration = 0.09f;
            n.pitches = {pf::NoteFrequency(i ? "E6" : "B5")};
            n.wave = pf::Waveform::Square;
            n.duty = 0.3f;
            n.gain = 0.35f;
            n.envelope = {0.003f, 0.08f, 0.4f, 0.12f};
            r.notes.push_back(n);
        }
        return pf::Synth::Make(r);
    }();
    return clip;
}

ui::TextLook Look(float size, Vec4 color = ui::kWhite, pf::Align align = pf::Align::MiddleCenter) {
    ui::TextLook look;
    look.size = size;
    look.color = color;
    // The outline has two steps, and a size of exactly 80 takes the thicker one: the 130 title and
    // the 96 level numbers get 6, the 72 level text gets 4.
    look.outline = size >= 80.f ? 6.f : 4.f;
    look.align = align;
    return look;
}

// Place takes an anchor as fractions of the parent (y = 1 is the top), an offset from it, and the
// size. Offsets from the top or right edge are therefore negative to move inwards.
void BuildTopBar(pf::Canvas* canvas) {
    // Settings, top left.
    ui::ButtonLook round;
    round.face = Vec4(0.95f, 0.95f, 1.f, 1.f);
    // Half of the 120 side, which rounds the square into a circle. Change it together with the
    // size.
    round.radius = 60.f;
    round.edgeDepth = 10.f;
    pf::Button* settings = ui::MakeButton(canvas, "", {120, 120}, round,
                                          [] { pf::Log::Info("demo: settings clicked"); });
    settings->Rect()->Place({0, 1}, {40, -60}, {120, 120});
    ui::MakeIcon(settings, "⚙", {80, 80}, Vec4(0.35f, 0.4f, 0.55f, 1.f));

    // Level, top centre, with its progress bar.
    pf::Text* level = ui::MakeText(canvas, "等级.1", Look(72), {500, 100});
    level->Rect()->Place({0.5f, 1}, {0, -70}, {500, 100});
    const ui::Bar progress = ui::MakeBar(canvas, "LevelProgress", {460, 28}, Vec4(0, 0, 0, 0.35f), ui::kGreen);
    progress.track->Rect()->Place({0.5f, 1}, {0, -190}, {460, 28});
    progress.fill->fillAmount = 0.35f;

    // Money, top right: a gold coin and the amount.
    pf::Image* pill = ui::MakePanel(canvas, "Money", {300, 96}, Vec4(0, 0, 0, 0.35f), 48.f);
    pill->Rect()->Place({1, 1}, {-40, -72}, {300, 96});
    pf::Image* coin = ui::MakeImage(pill, "Coin", {76, 76}, ui::kGold, pf::Shape2D::Circle);
    coin->edgeDepth = 5.f;
    coin->Rect()->Place({0, 0.5f}, {12, 0}, {76, 76});
    pf::Text* amount = ui::MakeText(pill, "1,250", Look(56, ui::kGold, pf::Align::MiddleRight), {190, 90});
    // The coin and the amount meet without overlapping in the 300-wide pill: the coin covers 12 to
    // 88, and the amount runs from 300 - 22 - 190 = 88 to 278. Widening either one needs a wider
    // pill.
    amount->Rect()->Place({1, 0.5f}, {-22, 0}, {190, 90});
}

void BuildPanel(pf::Canvas* canvas) {
    pf::Image* panel = ui::MakePanel(canvas, "Panel", {900, 760});
    panel->Rect()->SetAnchoredPosition({0, 260});
    pf::Text* title = ui::MakeText(panel, "Numroll", Look(130), {800, 160});
    title->Rect()->Place({0.5f, 1}, {0, -40}, {800, 160});
    pf::Text* subtitle = ui::MakeText(panel, "Roll, grow, eat the small ones", Look(44), {800, 70});
    // The title covers 40 to 200 below the panel's top, so the subtitle starts right where it
    // ends. A taller title must push this offset down too.
    subtitle->Rect()->Place({0.5f, 1}, {0, -200}, {800, 70});

    // "Random unlock" with a price badge: the look of the shop buttons.
    ui::ButtonLook gold;
    gold.face = Vec4(1.f, 0.72f, 0.12f, 1.f);
    gold.label = Look(60);
    pf::Button* unlock = ui::MakeButton(panel, "随机解锁", {520, 150}, gold,
                                        [] { pf::Log::Info("demo: unlock clicked"); });
    unlock->Rect()->SetAnchoredPosition({0, -20});
    // Moves the button's own text up to make room for the price badge below it. The lookup goes by
    // name and its result is used at once, so the builder's text child must be called "Label".
    unlock->GetTransform()->Find("Label")->Owner()->GetComponent<pf::RectTransform>()->Place(
        {0.5f, 0.5f}, {0, 20}, {500, 80});
    pf::Image* badge = ui::MakePanel(unlock, "Price", {200, 56}, Vec4(0, 0, 0, 0.3f), 28.f);
    // The badge lies over the button, so it lets pointer hits through. Otherwise a press on the
    // price could miss the button.
    badge->raycastTarget = false;
    badge->Rect()->SetAnchoredPosition({0, -38});
    pf::Image* badgeCoin = ui::MakeImage(badge, "Coin", {40, 40}, ui::kGold, pf::Shape2D::Circle);
    badgeCoin->raycastTarget = false;
    badgeCoin->Rect()->Place({0, 0.5f}, {14, 0}, {40, 40});
    pf::Text* price = ui::MakeText(badge, "500", Look(40), {120, 56});
    price->Rect()->Place({1, 0.5f}, {-18, 0}, {120, 56});

    // The sound button.
    auto* source = panel->Owner()->AddComponent<pf::AudioSource>();
    // The handler keeps a plain pointer to the source. That source sits on the panel, the button's
    // parent, and must exist for as long as the button can be clicked.
    pf::Button* play = ui::MakeButton(panel, "Play sound", {560, 160}, {}, [source] {
        pf::Log::Info("demo: button clicked");
        source->PlayOneShot(Chime());
    });
    play->Rect()->Place({0.5f, 0}, {0, 60}, {560, 160});
    play->Owner()->SetName("PlaySound");
}

void BuildLevelGrid(pf::Canvas* canvas) {
    // Two rows of six level buttons, three columns a page, scrolled sideways with snapping.
    constexpr float kCell = 300.f;
    // The view is 900 by 600, exactly three columns by two rows, so a page holds six whole cells.
    pf::ScrollView* list = ui::MakeScrollView(canvas, "Levels", {3 * kCell, 2 * kCell}, true, false);
    list->Rect()->Place({0.5f, 0}, {0, 190}, {3 * kCell, 2 * kCell});
    list->snapToPages = true;
    pf::RectTransform* content = list->content.Get();
    auto* grid = content->Owner()->AddComponent<pf::GridLayout>();
    grid->cellSize = {kCell, kCell};
    grid->constraint = pf::GridLayout::Constraint::FixedRowCount;
    grid->constraintCount = 2;
    // The content's width follows the cells: 12 buttons in 2 rows make 6 columns, 6 × 300 = 1800,
    // which is two pages of 900.
    grid->fitWidth = true;
    const Vec4 colours[] = {ui::kGreen, ui::kBlue, Vec4(0.95f, 0.35f, 0.45f, 1.f), Vec4(0.6f, 0.4f, 0.95f, 1.f)};
    for (int i = 0; i < 12; ++i) {
        // Each cell holds a smaller button, so the cells leave gaps between the buttons.
        pf::GameObject* cell = ui::MakeObject("Cell", content);
        ui::ButtonLook look;
        look.face = colours[i % 4];
        look.label = Look(96);
        const int number = i + 1;
        // Indices 9 to 11, levels 10 to 12, show "?" and are made non-interactable below.
        const bool locked = i >= 9;
        pf::Button* b = ui::MakeButton(cell->GetComponent<pf::RectTransform>(), locked ? "?" : std::to_string(number),
                                       {kCell - 40, kCell - 50}, look, [number] {
                                           pf::Log::Info("demo: level " + std::to_string(number) + " clicked");
                                       });
        // The grid positions the cell, not the button, so this small shift is not overwritten by
        // the layout. The 250-high button keeps 20 free above and 30 below in its 300 cell.
        b->Rect()->SetAnchoredPosition({0, 5});
        b->SetInteractable(!locked);
    }
}

}  // namespace

void BuildDemoUi() {
    pf::Canvas* canvas = ui::MakeCanvas("DemoCanvas", 0);
    BuildTopBar(canvas);
    BuildPanel(canvas);
    BuildLevelGrid(canvas);
}

}  // namespace scenes
