/*
 * Plays the timed steps shared by the end-of-level screens. A screen calls ResetForOpening, sets
 * finalBonus and then calls ShowReward; with a ball left to earn, the fill animation leads through
 * AfterFill to UpdateMoneyEarned, otherwise that is called at once. UpdateMoneyEarned belongs to
 * the screen, which can use CountUp for the animation. While the screen is open, OnUpdate derives
 * the claim amount from the pointer and the same finalBonus. Delayed callbacks hold a pf::Ref to
 * the screen and do nothing when it gives null.
 */
#include "shell/CanvasEndLevel.h"

#include "base/Timer.h"
#include "data/Payout.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/UIManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

void Show(pf::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Written in place: the claim text is set every frame the screen is open, and it seldom changes.
void SetNumber(pf::Text* text, int value, std::string_view suffix = {}) {
    if (!text) return;
    char buffer[24];
    // An int takes at most 11 characters with its sign, so 12 are enough and the error code needs
    // no test. The suffix is cut to the room left: 42 with "%" gives "42%".
    char* end = std::to_chars(buffer, buffer + 12, value).ptr;
    end = std::copy_n(suffix.data(), std::min<size_t>(suffix.size(), sizeof buffer - size_t(end - buffer)), end);
    text->SetText(std::string_view(buffer, size_t(end - buffer)));
}

}  // namespace

int CanvasEndLevel::MultiplierAt(float p, int x1, int x2) {
    // Both limits are exclusive: with 80 and 230, 79.9 gives 5, 80 gives 3 and 230 gives 2. x1
    // must be below x2, or 3 is never returned.
    if (p < float(x1)) return 5;
    if (p < float(x2)) return 3;
    return 2;
}

int CanvasEndLevel::GetMultipler() {
    pos = pointer ? std::abs(pointer->AnchoredPosition().x) : 0.f;
    return MultiplierAt(pos, maxX1, maxX2);
}

void CanvasEndLevel::UpdateMoneyClaimText() { SetNumber(moneyClaimText, moneyBonus); }

void CanvasEndLevel::OnUpdate() {
    if (!IsOpening()) return;
    // Multiplied in 64 bits because five times a large bonus can pass the int range: 5 ×
    // 1,000,000,000 is above 2,147,483,647. The cap is applied before narrowing back.
    const std::int64_t bonus = std::int64_t(GetMultipler()) * finalBonus;
    moneyBonus = int(std::min<std::int64_t>(bonus, Payout::kMaxMoney));
    UpdateMoneyClaimText();
}

void CanvasEndLevel::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    // The light loops without end, so it has to be killed here; the pending timer is stopped so
    // the button does not appear after closing.
    curLightTween.Kill();
    StopRoutine(noThanksTask_);
    noThanksTask_ = {};
}

std::string CanvasEndLevel::Shortest(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float, so
    // 1.2f gives "1.2" and not its longer stored value.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void CanvasEndLevel::ResetForOpening() {
    Show(nothanksButton, false);
    IsPopup = false;
    curLightTween.Kill();
    if (lightTrans) lightTrans->SetLocalEuler(pf::Vec3(0.f));
    // From 0 through a full turn every few seconds, each turn going on from the last; the turn
    // only shows, so an unwatched headless run leaves it standing.
    if (lightTrans && !pf::App::SkipsUnseenWork()) {
        // Linear easing holds 72 degrees a second (360 over 5 s), so the speed does not change
        // where one turn joins the next.
        curLightTween = pf::Tween::LocalRotate(lightTrans, pf::Vec3(0.f, 0.f, 360.f), kLightSeconds, pf::RotateMode::Beyond360)
                            .SetEase(pf::Ease::Linear)
                            .SetLoops(-1, pf::LoopType::Incremental);
    }
    Show(moneyMultipleObject, false);
    if (moneyEarnedText) moneyEarnedText->SetText("0");
}

void CanvasEndLevel::ShowReward(const BallProgress& progress) {
    // Kept because AfterFill reads `unlocked` only when the fill has ended.
    progress_ = progress;
    ShowProgressGroup(progress.hasTarget);
    if (progress.hasTarget) {
        Show(BlockPanel, true);
        CalculatePercent();
        // Counted from this call, not from the end of the fill: 2.92 s is the 1.4 s fill plus the
        // 1.52 s used without a ball. Time spent in the popup does not postpone the button.
        ShowNoThanksAfter(kNoThanksWithBall);
        return;
    }
    const pf::Ref<CanvasEndLevel> self(this);
    Timer::Schedule(this, kUnblockWithoutBall, [self] {
        if (CanvasEndLevel* s = self.Get()) Show(s->BlockPanel, false);
    });
    ShowNoThanksAfter(kNoThanksWithoutBall);
    UpdateMoneyEarned();
}

void CanvasEndLevel::ShowNoThanksAfter(float seconds) {
    // A timer left from an earlier call would otherwise show the button too soon.
    StopRoutine(noThanksTask_);
    const pf::Ref<CanvasEndLevel> self(this);
    noThanksTask_ = Timer::Schedule(this, seconds, [self] {
        CanvasEndLevel* s = self.Get();
        if (!s) return;
        Show(s->nothanksButton, true);
        pf::Log::Info(s->Owner()->Name() + ": \"No thanks\" shows");
    });
}

void CanvasEndLevel::CalculatePercent() {
    // Both ends are capped at 100. Going from 40 to 65, the text counts 40% to 65% while the
    // picture fills from 0.4 to 0.65.
    const int from = std::min(progress_.fromPercent, 100);
    const int per = std::min(progress_.percent, 100);
    const pf::Ref<CanvasEndLevel> self(this);
    percentTween_.Kill();
    fillTween_.Kill();
    // At 100 the text is hidden and touches are freed at once, but the fill below still runs. That
    // is why AfterFill hangs on the fill tween and not on the text tween, which is not started in
    // this case.
    if (per >= 100) {
        if (percentage) Show(percentage->Owner(), false);
        Show(BlockPanel, false);
    } else if (percentage) {
        Show(percentage->Owner(), true);
        SetNumber(percentage, from, "%");
        percentTween_ = pf::Tween::Float(float(from), float(per), kProgressSeconds, [self](float v) {
                            if (CanvasEndLevel* s = self.Get()) SetNumber(s->percentage, int(std::lround(v)), "%");
                        })
                            .SetEase(pf::Ease::OutQuad)
                            .SetTarget(Owner())
                            .OnComplete([self] {
                                if (CanvasEndLevel* s = self.Get()) Show(s->BlockPanel, false);
                            });
    }
    SetFill(float(from) / 100.f);
    fillTween_ = pf::Tween::Float(float(from) / 100.f, float(per) / 100.f, kProgressSeconds, [self](float v) {
                     if (CanvasEndLevel* s = self.Get()) s->SetFill(v);
                 })
                     .SetTarget(Owner())
                     .OnComplete([self] {
                         if (CanvasEndLevel* s = self.Get()) s->AfterFill();
                     });
}

// An earned ball is shown by the new-ball popup first, when the scene has one; its closing clears
// IsPopup and the count-up goes on.
void CanvasEndLevel::AfterFill() {
    UIManager* ui = UIManager::Ins();
    // Without a popup to open, nothing would clear IsPopup and the wait would not end, so the
    // count-up starts directly.
    if (!progress_.unlocked || !ui || !ui->UICanvasReferenceDict.count(UICanvasID::Popup)) {
        UpdateMoneyEarned();
        return;
    }
    // Must be true before the routine starts, or its wait would end at once.
    IsPopup = true;
    ui->OpenUI(UICanvasID::Popup);
    StartRoutine(WaitForPopupThenCount());
}

pf::Routine CanvasEndLevel::WaitForPopupThenCount() {
    co_await pf::WaitWhile{[this] { return IsPopup; }};
    UpdateMoneyEarned();
}

void CanvasEndLevel::CountUp(int earned, bool withIncome, const std::string& incomeText) {
    if (moneyMultipleText) moneyMultipleText->SetText("x " + incomeText);
    const pf::Ref<CanvasEndLevel> self(this);
    auto show = [self](float v) {
        if (CanvasEndLevel* s = self.Get()) SetNumber(s->moneyEarnedText, int(std::lround(v)));
    };
    // One handle serves both stages, so this stops an earlier count whichever stage it had
    // reached.
    earnedTween_.Kill();
    earnedTween_ = pf::Tween::Float(0.f, float(earned), kCountSeconds, show)
                       .SetEase(pf::Ease::OutSine)
                       .SetTarget(Owner())
                       .OnComplete([self, show, earned, withIncome] {
                           CanvasEndLevel* s = self.Get();
                           if (!s) return;
                           // Writes the exact integer, since a float cannot hold every int above
                           // 16,777,216: 16,777,217 would end one short.
                           SetNumber(s->moneyEarnedText, earned);
                           if (!withIncome) return;
                           Show(s->moneyMultipleObject, true);
                           // finalBonus is read when this stage starts, not when CountUp is
                           // called. With 100 earned and a bonus of 120, the text reaches 100 at
                           // 0.72 s, rests beside the badge until 1.44 s and reaches 120 at 2.16
                           // s.
                           s->earnedTween_ = pf::Tween::Float(float(earned), float(s->finalBonus), kCountSeconds, show)
                                                 .SetDelay(kCountSeconds)
                                                 .SetEase(pf::Ease::OutSine)
                                                 .SetTarget(s->Owner())
                                                 .OnComplete([self] {
                                                     if (CanvasEndLevel* e = self.Get()) SetNumber(e->moneyEarnedText, e->finalBonus);
                                                 });
                       });
}
