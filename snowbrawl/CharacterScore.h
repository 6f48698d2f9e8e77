#pragma once
// One row of the match scoreboard: rank, name and points of one character. Writing the rank
// shows it as "<rank + 1>."; a change of rank slides the row to its place in 0.5 s.
#include "platform/core/Component.h"
#include "platform/tween/TweenHandle.h"

#include <string>

namespace pf {
class RectTransform;
class Text;
}  // namespace pf

class CharacterScore : public pf::Behaviour {
public:
    static constexpr float kRowHeight = 40.f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr size_t kNameMax = 7;  // longer names show their first five letters and ".."

    pf::Text* rankTmp = nullptr;
    pf::Text* nameTmp = nullptr;
    pf::Text* scoreTmp = nullptr;
    pf::RectTransform* rt = nullptr;
    int score = 0;
    int rank = -1;

    int Score() const { return score; }
    void SetScore(int value);
    int Rank() const { return rank; }
    void SetRank(int value);
    // Row set-up: rank text `rankNumber`, the (shortened) name, score 0; the player's row is yellow.
    void Init(int rankNumber, const std::string& name);
    void UpdateRank(int r);

    static std::string ShortName(const std::string& name);

private:
    pf::TweenHandle slide_;
};
