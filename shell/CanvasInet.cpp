/*
 * Builds the whole screen in code: a dimmed background, a card with a badge on its top edge, and
 * two lines of text. The screen component goes onto the canvas's object last and is what the
 * caller receives.
 */
#include "shell/CanvasInet.h"

#include "platform/ui/Builders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

UICanvas* CanvasInet::Template() {
    using pf::Vec2;
    using pf::Vec4;
    namespace ui = pf::ui;

    pf::Canvas* canvas = ui::MakeCanvas("CanvasInet", kSortOrder);
    ui::MakeDim(canvas, 0.6f);  // catches every touch meant for the game behind

    pf::Image* card = ui::MakePanel(canvas, "Card", {760, 620}, Vec4(1.f, 1.f, 1.f, 1.f), 56.f);
    card->edgeDepth = 14.f;
    card->edgeColor = Vec4(0.78f, 0.8f, 0.86f, 1.f);

    pf::Image* badge = ui::MakeImage(card, "Badge", {220, 220}, Vec4(1.f, 0.36f, 0.45f, 1.f), pf::Shape2D::Circle);
    // Anchored to the middle of the card's top edge, so it stays there if the card's height
    // changes.
    badge->Rect()->Place({0.5f, 1.f}, {0.f, -60.f}, {220, 220});
    ui::MakeIcon(badge, "!", {150, 150}, ui::kWhite);

    ui::TextLook title;
    title.size = 72.f;
    title.outline = 0.f;
    title.color = Vec4(0.2f, 0.22f, 0.32f, 1.f);
    pf::Text* heading = ui::MakeText(card, "No Internet", title, {680, 100});
    // Both texts measure from the card's bottom edge. The heading sits 140 above the hint, more
    // than either text's height, so they do not overlap.
    heading->Rect()->Place({0.5f, 0.f}, {0.f, 220.f}, {680, 100});

    // Starts as a copy of the title's look, so the missing outline carries over and only size,
    // weight and colour differ.
    ui::TextLook body = title;
    body.size = 44.f;
    body.bold = false;
    body.color = Vec4(0.38f, 0.4f, 0.5f, 1.f);
    pf::Text* hint = ui::MakeText(card, "Check your connection to keep playing", body, {680, 120});
    hint->Rect()->Place({0.5f, 0.f}, {0.f, 80.f}, {680, 120});
    hint->SetWrap(true);

    return canvas->Owner()->AddComponent<CanvasInet>();
}
