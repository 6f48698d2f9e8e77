/*
 * Builds UI objects by layering small helpers: MakeObject creates an object with a RectTransform,
 * MakeImage adds a size and a graphic, and the larger builders combine those with texts and a
 * behaviour component. The behaviour goes on the object of the background graphic, and labels,
 * fills and handles become children of it, so they draw on top and move with it. Sizes are applied
 * first and then overridden by anchors or stretching where a part must follow its parent.
 */
#include "platform/ui/Builders.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace pf::ui {
namespace {
// The object must already carry a RectTransform, as everything from MakeObject does.
RectTransform* Sized(GameObject* go, Vec2 size) {
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
}
}  // namespace

// The RectTransform is added here, before any other component, because the builders fetch it
// straight after this call.
GameObject* MakeObject(const std::string& name, Component* parent) {
    GameObject* go = GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
    go->AddComponent<RectTransform>();
    return go;
}

Canvas* MakeCanvas(const std::string& name, int sortOrder) {
    Canvas* canvas = MakeObject(name, nullptr)->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    return canvas;
}

Image* MakeImage(Component* parent, const std::string& name, Vec2 size, Vec4 color, Shape2D shape, float radius) {
    GameObject* go = MakeObject(name, parent);
    Sized(go, size);
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->shape = shape;
    image->radius = radius;
    return image;
}

Image* MakePanel(Component* parent, const std::string& name, Vec2 size, Vec4 color, float radius) {
    return MakeImage(parent, name, size, color, Shape2D::RoundedRect, radius);
}

Image* MakeIcon(Component* parent, const std::string& glyph, Vec2 size, Vec4 color) {
    Image* icon = MakeImage(parent, "Icon", size, color);
    icon->glyph = glyph;
    // Leaves the pointer to whatever graphic lies behind the icon.
    icon->raycastTarget = false;
    return icon;
}

Text* MakeText(Component* parent, const std::string& text, const TextLook& look, Vec2 size) {
    GameObject* go = MakeObject("Text", parent);
    auto* rt = go->GetComponent<RectTransform>();
    // Only exactly (0, 0) stretches; a size with a single zero, such as (300, 0), is used as a
    // plain size delta.
    if (size == Vec2(0.f)) rt->Stretch();
    else rt->SetSizeDelta(size);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(look.size);
    t->color = look.color;
    t->SetOutline(look.outline, look.outlineColor);
    t->SetBold(look.bold);
    t->SetAlignment(look.align);
    return t;
}

Button* MakeButton(Component* parent, const std::string& label, Vec2 size, const ButtonLook& look,
                   std::function<void()> onClick) {
    // The face is both the visible body and the pointer target; its object is named after the
    // label.
    Image* face = MakeImage(parent, label.empty() ? "Button" : label, size, look.face, Shape2D::RoundedRect,
                            look.radius);
    face->edgeDepth = look.edgeDepth;
    face->edgeColor = look.edge;
    auto* button = face->Owner()->AddComponent<Button>();
    // With no size given the label stretches over the face and centres its text there by default.
    // An empty label creates no text object at all.
    if (!label.empty()) MakeText(face, label, look.label)->Owner()->SetName("Label");
    // An empty std::function is not registered, since invoking one throws.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

ScrollView* MakeScrollView(Component* parent, const std::string& name, Vec2 size, bool horizontal, bool vertical) {
    GameObject* go = MakeObject(name, parent);
    Sized(go, size);
    // An invisible graphic so drags between the items still reach the list.
    auto* hitArea = go->AddComponent<Image>();
    // With alpha 0 Graphic::Submit drops the quad, while raycastTarget keeps its default of true,
    // so the area is hit but never painted.
    hitArea->color = Vec4(0.f);
    go->AddComponent<RectMask>();
    auto* view = go->AddComponent<ScrollView>();
    view->horizontal = horizontal;
    view->vertical = vertical;
    GameObject* content = MakeObject("Content", go->GetComponent<RectTransform>());
    auto* crt = content->GetComponent<RectTransform>();
    crt->Place(Vec2(0.f, 1.f), Vec2(0.f), size);
    view->content = crt;
    return view;
}

Slider* MakeSlider(Component* parent, const std::string& name, Vec2 size, float min, float max, float value, Vec4 fill) {
    // Half the height as the radius gives fully round ends: a track 40 high gets radius 20.
    const float r = size.y * 0.5f;
    Image* track = MakeImage(parent, name, size, Vec4(0.f, 0.f, 0.f, 0.35f), Shape2D::RoundedRect, r);
    Image* bar = MakeImage(track, "Fill", Vec2(0.f), fill, Shape2D::RoundedRect, r);
    bar->raycastTarget = false;
    // Anchored to the track's left edge over its full height with the pivot on that edge, so a
    // growing width extends to the right. The zero size delta means it starts with no width.
    bar->Rect()->SetAnchors(Vec2(0.f), Vec2(0.f, 1.f));
    bar->Rect()->SetPivot(Vec2(0.f, 0.5f));
    // The handle is larger than the track: at height 40 it is 64 across and sticks out 12 above
    // and below. It stays a raycast target, so the overhang can be grabbed too.
    Image* handle = MakeImage(track, "Handle", Vec2(size.y * 1.6f), kWhite, Shape2D::Circle);
    auto* slider = track->Owner()->AddComponent<Slider>();
    slider->SetRange(min, max);
    slider->SetFillRect(bar->Rect());
    slider->SetHandleRect(handle->Rect());
    // The value goes in last, once the range and both rects are known to the slider.
    slider->SetValueWithoutNotify(value);
    return slider;
}

Bar MakeBar(Component* parent, const std::string& name, Vec2 size, Vec4 back, Vec4 fill) {
    const float r = size.y * 0.5f;
    Image* track = MakeImage(parent, name, size, back, Shape2D::RoundedRect, r);
    track->raycastTarget = false;
    Image* bar = MakeImage(track, "Fill", Vec2(0.f), fill, Shape2D::RoundedRect, r);
    // Unlike the slider's fill, this rect always spans the track; progress is shown by fillAmount,
    // which crops the image when it is drawn.
    bar->Rect()->Stretch();
    bar->raycastTarget = false;
    return {track, bar};
}

Image* MakeDim(Component* parent, float alpha) {
    Image* dim = MakeImage(parent, "Dim", Vec2(0.f), Vec4(0.f, 0.f, 0.f, alpha));
    dim->Rect()->Stretch();
    return dim;
}

}  // namespace pf::ui
