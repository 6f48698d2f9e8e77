/*
 * Turns a score change or a ready label into a styled PopText, taken from the pool or created when
 * none is idle. The text's own rise tween calls Push at its end, which closes the loop. Colour,
 * font and position are set anew on each use, since a pooled text keeps those of its last label.
 */
#include "endings/PopTextDisplayer.h"

#include "endings/PopText.h"
#include "platform/core/GameObject.h"
#include "platform/render/WorldText.h"

#include <algorithm>

void PopTextDisplayer::OnCreate() {
    if (!transform) transform = GetTransform();
}

std::string PopTextDisplayer::TextOf(int num) { return num >= 0 ? "+" + std::to_string(num) : std::to_string(num); }

pf::AnimationCurve PopTextDisplayer::DefaultUpCurve() {
    return pf::AnimationCurve({{0.f, 0.f, 0.f, 2.4f}, {0.5f, 0.85f, 0.9f, 0.9f}, {1.f, 1.f, 0.1f, 0.f}});
}

pf::AnimationCurve PopTextDisplayer::DefaultAlphaCurve() {
    // With the default 0.8 s duration, the text is fully visible from 0.16 s to about 0.53 s.
    return pf::AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {0.2f, 1.f, 0.f, 0.f}, {0.66f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}});
}

PopText* PopTextDisplayer::PlainTemplate() {
    pf::GameObject* go = pf::GameObject::Create("PopText");
    auto* label = go->AddComponent<pf::WorldText>();
    label->color.a = 0.f;
    return go->AddComponent<PopText>();
}

bool PopTextDisplayer::IsPooled(const PopText* popped) const {
    return std::any_of(pool.begin(), pool.end(), [popped](const pf::Ref<PopText>& p) { return p.Get() == popped; });
}

void PopTextDisplayer::Push(PopText* popped) {
    // A text pooled twice would be handed out for two labels at once, the second cutting off the
    // first.
    if (!popped || IsPooled(popped)) return;
    popped->SetAlpha(0.f);
    pool.emplace_back(popped);
}

void PopTextDisplayer::Pop(int num) { PopLabel(TextOf(num), num < 0); }

void PopTextDisplayer::PopLabel(const std::string& label, bool minus) {
    PopText* t = nullptr;
    // References to texts destroyed while idle come back null and are dropped until a live one
    // turns up.
    while (!t && !pool.empty()) {
        t = pool.back().Get();
        pool.pop_back();
    }
    if (!t) {
        t = pf::Instantiate(popText ? popText : pf::Template<PopText>(PlainTemplate), transform);
        if (!t) return;
        ++created_;
    }
    // A text made under an inactive displayer has not run its creation hook yet.
    if (!t->transform) t->transform = t->GetTransform();
    if (!t->text) t->text = t->GetComponent<pf::WorldText>();
    text = t;
    const PopFont& font = minus ? minusFont : plusFont;
    if (pf::WorldText* shown = t->text) {
        shown->text = label;
        const pf::Vec4 color = minus ? minusColor : plusColor;
        // Alpha starts at 0 whatever the chosen colour holds, because the fade tween drives it.
        shown->color = pf::Vec4(color.r, color.g, color.b, 0.f);
        shown->size = font.size;
        shown->bold = font.bold;
        shown->outline = font.outline;
        shown->outlineColor = font.outlineColor;
    }
    // The last rise left the text at its top, so it must return to the origin before the new rise
    // starts.
    t->transform->SetLocalPosition(pf::Vec3(0.f));
    t->Pop(this, height, duration, upCurve, alphaCurve);
}
