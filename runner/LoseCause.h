#pragma once
// Why a level was lost: the score reached zero (orbs, gates, tri-path lanes), a damaging obstacle
// or bumper took the last points (or a one-shot obstacle ended the run), an enemy ball too big to
// eat took them, or the ball fell off the start path.
#include <string_view>

enum class LoseCause { None, Zero, Obstacle, Enemy, Fall };

// "none", "zero", "obstacle", "enemy", "fall".
constexpr std::string_view LoseCauseName(LoseCause cause) {
    switch (cause) {
        case LoseCause::Zero: return "zero";
        case LoseCause::Obstacle: return "obstacle";
        case LoseCause::Enemy: return "enemy";
        case LoseCause::Fall: return "fall";
        case LoseCause::None: break;
    }
    return "none";
}
