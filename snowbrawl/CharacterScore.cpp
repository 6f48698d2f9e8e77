/*
 * Fills one scoreboard row, shortening long names by letters rather than bytes, and slides the row
 * vertically when its rank changes.
 */
#include "snowbrawl/CharacterScore.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

const pf::Vec4 kPlayerYellow(1.f, 0.88f, 0.2f, 1.f);

// Characters of a UTF-8 text (names may hold any letter).
size_t Letters(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts
    // once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string FirstLetters(const std::string& s, size_t count) {
    size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Stops at the first byte of the next letter, so the cut cannot split a character.
            if (n == count) break;
            ++n;
        }
    }
    return s.substr(0, i);
}

}  // namespace

std::string CharacterScore::ShortName(const std::string& name) {
    // Seven letters stay whole; "Abcdefgh" has eight and becomes "Abcde..".
    return Letters(name) > kNameMax ? FirstLetters(name, 5) + ".." : name;
}

void CharacterScore::SetScore(int value) {
    score = value;
    if (scoreTmp) scoreTmp->SetText(std::to_string(value));
}

void CharacterScore::SetRank(int value) {
    rank = value;
    // Ranks count from 0, so rank 0 shows "1.".
    if (rankTmp) rankTmp->SetText(std::to_string(value + 1) + ".");
}

void CharacterScore::Init(int rankNumber, const std::string& name) {
    if (rankNumber == 1)
        for (pf::Text* t : {rankTmp, nameTmp, scoreTmp})
            if (t) t->color = kPlayerYellow;
    // Writes the text but not the rank field, which starts at -1, so the first UpdateRank with a
    // real rank takes effect.
    if (rankTmp) rankTmp->SetText(std::to_string(rankNumber));
    if (nameTmp) nameTmp->SetText(ShortName(name));
    SetScore(0);
}

void CharacterScore::UpdateRank(int r) {
    if (rank == r) return;
    SetRank(r);
    if (!rt) return;
    // A slide still under way is stopped first, so two tweens do not pull at y. Rank 2 ends at
    // -80.
    slide_.Kill();
    pf::RectTransform* row = rt;
    slide_ = pf::Tween::To([row] { return row->AnchoredPosition().y; },
                           [row](float y) { row->SetAnchoredPosition(pf::Vec2(row->AnchoredPosition().x, y)); },
                           -kRowHeight * float(r), kSlideSeconds)
                 .SetTarget(Owner());
}
