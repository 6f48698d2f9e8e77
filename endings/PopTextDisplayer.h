#pragma once
// Shows a rising, fading plus-or-minus number above the player's ball whenever its score changes
// during the run. Texts are pooled (a stack): popping faster than a text lives makes more, and
// every one goes back to the pool when its rise ends.
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/tween/AnimationCurve.h"

#include <string>
#include <vector>

class PopText;

// The face a pop text is drawn in.
struct PopFont {
    float size = 0.9f;      // world height of the line
    bool bold = true;
    float outline = 5.f;
    pf::Vec4 outlineColor{0.1f, 0.08f, 0.16f, 1.f};
};

class PopTextDisplayer : public pf::Behaviour {
public:
    pf::Transform* transform = nullptr;  // own transform when unset
    float height = 2.2f;
    float duration = 0.8f;
    pf::AnimationCurve upCurve = DefaultUpCurve();
    pf::AnimationCurve alphaCurve = DefaultAlphaCurve();
    pf::Vec4 plusColor{0.45f, 1.f, 0.45f, 1.f};
    pf::Vec4 minusColor{1.f, 0.35f, 0.4f, 1.f};
    PopFont plusFont;
    PopFont minusFont;
    pf::Template<PopText> popText;       // a plain world text when unset
    std::vector<pf::Ref<PopText>> pool;  // idle texts (top = back)
    pf::Ref<PopText> text;               // the last one used

    // Shows "+n" (n ≥ 0, so 0 shows +0) or n with its own minus sign.
    void Pop(int num);
    // Shows any label, in the minus or the plus colour and font (money payouts of the endings).
    void PopLabel(const std::string& label, bool minus = false);
    // Returns a text to the pool (once): its alpha goes to 0.
    void Push(PopText* popped);
    bool IsPooled(const PopText* popped) const;
    int CreatedCount() const { return created_; }

    static std::string TextOf(int num);
    // Rises quickly, then eases to the top.
    static pf::AnimationCurve DefaultUpCurve();
    // In over the first fifth, held, out over the last third.
    static pf::AnimationCurve DefaultAlphaCurve();
    static PopText* PlainTemplate();

protected:
    void OnCreate() override;

private:
    int created_ = 0;
};
