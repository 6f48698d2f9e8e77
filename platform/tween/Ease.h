#pragma once
// Easing functions: map a time fraction in [0, 1] to a progress fraction (0 at 0, 1 at 1;
// back and elastic overshoot in between). Robert Penner's standard curves.
#include <optional>
#include <string_view>

namespace pf {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = int(Ease::InOutBounce) + 1;
// Overshoot of the back eases.
inline constexpr float kBackOvershoot = 1.70158f;

float EaseValue(Ease ease, float t);
std::string_view EaseName(Ease ease);
// Content files name eases as written above ("OutQuad"); empty for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace pf
