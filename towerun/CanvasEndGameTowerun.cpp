#include "towerun/CanvasEndGameTowerun.h"

#include "base/Timer.h"
#include "data/DataManager.h"
#include "monetization/AdCalls.h"
#include "monetization/CheckAdsReward.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "runner/PlayerCon.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"
#include "shell/GameManagerHost.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"
#include "towerun/CameraManager.h"
#include "towerun/LevelManagerTowerun.h"
#include "towerun/TowerunAnalytics.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

using pf::Vec2;
using pf::Vec4;
constexpr int kSortOrder = 40;

GameData* Record() {
    DataManager* data = DataManager::Ins();
    return data ? &data->gameData : nullptr;
}

void Sound(SoundType type) {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(type);
}

std::string Shortest(float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// Counts whole numbers from `from` to `to` into `text`.
void CountUp(pf::Text* text, int from, int to, float seconds, pf::Ease ease, std::function<void()> done = {},
             const std::string& suffix = "") {
    if (!text) {
        if (done) done();
        return;
    }
    pf::TweenHandle t = pf::Tween::Float(float(from), float(to), seconds, [text, suffix](float v) {
                            text->SetText(std::to_string(int(std::lround(v))) + suffix);
                        })
                            .SetEase(ease)
                            .SetTarget(text->Owner());
    if (done) t.OnComplete(std::move(done));
}

}  // namespace

int CanvasEndGameTowerun::FinalBonus(float income, int earned) { return int(std::floor(income * float(earned))); }

int CanvasEndGameTowerun::Percent(int played, int gap) {
    if (gap <= 0) return 100;  // a gap of 0 or less means no progress to show: the ball is due
    return int(std::nearbyint(double(played) / double(gap) * 100.0));  // default rounding: halves to even
}

bool CanvasEndGameTowerun::CheckShowAds() { return AdCalls::CheckShowAds(); }

BallId CanvasEndGameTowerun::GetCurrentTargetUnlockBall() {
    const GameData* data = Record();
    for (int i = 0; data && i < EnumCount<BallId>(); ++i) {
        const BallState* state = data->ballState.Find(EnumAt<BallId>(i));
        if (state && *state == BallState::HardLock) return EnumAt<BallId>(i);
    }
    return BallId(EnumCount<BallId>());
}

void CanvasEndGameTowerun::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    GameData* data = Record();
    if (!data) return;
    TowerunAnalytics::SendEnd(data->towerun_LevelIndex, true, &data->levelCheckPointEnd_1);
    if (CheckShowAds()) {
        if (GameManager* game = GameManager::Ins()) game->PauseGame();
        AdCalls::ShowInterstitial("End game ", [] {
            if (GameManager* game = GameManager::Ins()) game->UnpauseGame();
        });
    }
    data->baseUnlockLevel += 1;
    data->unlockTarget = GetCurrentTargetUnlockBall();
    data->towerun_LevelIndex += 1;  // the next scene load builds the next level

    pf::Time().timeScale = 1.f;
    if (pointerAnim.IsActive()) pointerAnim.Play();
    if (nothanksButton) nothanksButton->SetActive(false);
    IsPopup = false;
    goingHome = false;
    if (lightTrans)
        curLightTween = pf::Tween::LocalRotate(lightTrans->GetTransform(), pf::Vec3(0.f, 0.f, 360.f), kLightSeconds,
                                               pf::RotateMode::Add)
                            .SetEase(pf::Ease::Linear)
                            .SetLoops(-1, pf::LoopType::Incremental);
    if (moneyMultipleObject) moneyMultipleObject->SetActive(false);
    if (moneyEarnedText) moneyEarnedText->SetText("0");

    const LevelManagerTowerun* levels = LevelManagerTowerun::Instance.Get();
    const int earned = levels ? levels->EarnedMoney : 0;
    const PlayerCon* player = PlayerCon::Ins();
    finalBonus = FinalBonus(player ? player->Income() : PlayerCon::IncomeFor(data->incomeMoneyValue), earned);
    data->money += finalBonus;

    if (int(data->unlockTarget) < EnumCount<BallId>()) {
        if (BlockPanel) BlockPanel->SetActive(true);
        CalculatePercent();
        ShowNoThanksAfter(kNoThanksWithProgress);
    } else {
        if (ImageObject) ImageObject->SetActive(false);
        if (ProgressText) ProgressText->SetActive(false);
        if (pf::GameObject* block = BlockPanel)
            Timer::Schedule(this, kBlockPanelWithout, [ref = pf::Ref<pf::GameObject>(block)] {
                if (pf::GameObject* b = ref.Get()) b->SetActive(false);
            });
        ShowNoThanksAfter(kNoThanksWithout);
        UpdateMoneyEarned();
    }

    AdCalls::ReShowBanner();
    if (CameraManager* cams = CameraManager::Instance.Get()) {
        if (cams->modelCam) cams->modelCam->enabled = true;
        if (cams->mainCam) cams->mainCam->enabled = false;
    }
    if (UIManager* ui = UIManager::Ins()) ui->CloseUI(UICanvasID::GameplayTowerun);
}

void CanvasEndGameTowerun::ShowNoThanksAfter(float seconds) {
    pf::GameObject* button = nothanksButton;
    if (!button) return;
    noThanksTask_ = Timer::Schedule(this, seconds, [ref = pf::Ref<pf::GameObject>(button)] {
        if (pf::GameObject* b = ref.Get()) b->SetActive(true);
    });
}

void CanvasEndGameTowerun::CalculatePercent() {
    GameData* data = Record();
    if (!data) return;
    const int gap = AdCalls::BallUnlockGap();
    int per = Percent(data->baseUnlockLevel, gap);
    const int from = std::min(Percent(data->baseUnlockLevel - 1, gap), 100);
    pf::GameObject* block = BlockPanel;
    const pf::Ref<pf::GameObject> blockRef(block);
    if (per >= 100) {
        per = 100;
        if (percentage) percentage->Owner()->SetActive(false);
        if (block) block->SetActive(false);
    } else {
        CountUp(percentage, from, per, kProgressSeconds, pf::Ease::OutQuad, [blockRef] {
            if (pf::GameObject* b = blockRef.Get()) b->SetActive(false);
        }, "%");
    }
    const bool unlocks = float(per) >= kUnlockThreshold;
    if (unlocks) UnlockHandle();
    const pf::Ref<CanvasEndGameTowerun> self(this);
    pf::Image* fill = ballImage;
    pf::Tween::Float(float(from) / 100.f, float(per) / 100.f, kProgressSeconds, [fill](float v) {
        if (fill) fill->fillAmount = v;
    })
        .SetTarget(Owner())
        .OnComplete([self, unlocks] {
            CanvasEndGameTowerun* s = self.Get();
            if (!s) return;
            UIManager* ui = UIManager::Ins();
            // The new ball's popup, when the scene has it; its closing clears IsPopup.
            if (!unlocks || !ui || !ui->UICanvasReferenceDict.count(UICanvasID::Popup)) {
                s->UpdateMoneyEarned();
                return;
            }
            s->IsPopup = true;
            ui->OpenUI(UICanvasID::Popup);
            s->StartRoutine(s->WaitForPopupThenCount());
        });
}

pf::Routine CanvasEndGameTowerun::WaitForPopupThenCount() {
    co_await pf::WaitWhile{[this] { return IsPopup; }};
    UpdateMoneyEarned();
}

void CanvasEndGameTowerun::UnlockHandle() {
    GameData* data = Record();
    if (!data) return;
    data->baseUnlockLevel = 0;
    if (BallState* state = data->ballState.Find(data->unlockTarget)) *state = BallState::Lock;
}

void CanvasEndGameTowerun::UpdateMoneyEarned() {
    const GameData* data = Record();
    const PlayerCon* player = PlayerCon::Ins();
    const float income = player ? player->Income() : PlayerCon::IncomeFor(data ? data->incomeMoneyValue : 0);
    if (moneyMultipleText) moneyMultipleText->SetText("x " + Shortest(income));
    const LevelManagerTowerun* levels = LevelManagerTowerun::Instance.Get();
    const int earned = levels ? levels->EarnedMoney : 0;
    const int total = finalBonus;
    const pf::Ref<CanvasEndGameTowerun> self(this);
    CountUp(moneyEarnedText, 0, earned, kCountSeconds, pf::Ease::OutSine, [self, earned, total] {
        CanvasEndGameTowerun* s = self.Get();
        const GameData* d = Record();
        if (!s || !d || d->incomeMoneyValue == 0) return;
        if (s->moneyMultipleObject) s->moneyMultipleObject->SetActive(true);
        pf::Tween::DelayedCall(kCountSeconds, [self, earned, total] {
            if (CanvasEndGameTowerun* c = self.Get()) CountUp(c->moneyEarnedText, earned, total, kCountSeconds, pf::Ease::OutSine);
        }).SetTarget(s->Owner());
    });
}

int CanvasEndGameTowerun::GetMultipler() {
    pos = pointer ? std::abs(pointer->AnchoredPosition().x) : 0.f;
    if (pos < maxX1) return 5;
    if (pos < maxX2) return 3;
    return 2;
}

void CanvasEndGameTowerun::UpdateMoneyClaimText() {
    if (moneyClaimText) moneyClaimText->SetText(std::to_string(moneyBonus));
}

void CanvasEndGameTowerun::OnUpdate() {
    if (!IsOpening()) return;
    moneyBonus = GetMultipler() * finalBonus;
    UpdateMoneyClaimText();
}

void CanvasEndGameTowerun::OnClickClaimButton() {
    if (goingHome) return;
    Sound(SoundType::StoreItemClick);
    pointerAnim.Pause();  // the multiplier freezes where the pointer stands
    moneyBonus = GetMultipler() * finalBonus;
    const int bonus = moneyBonus;
    const pf::Ref<CanvasEndGameTowerun> self(this);
    auto home = [self] {
        if (CanvasEndGameTowerun* s = self.Get()) s->ChangeToHome();
    };
    AdCalls::ShowRewardedAd(
        "Claim more money endgame",
        [self, home, bonus] {
            if (CanvasEndGameTowerun* s = self.Get()) s->PayClaim(bonus);
            home();
        },
        home);
}

void CanvasEndGameTowerun::PayClaim(int bonus) {
    if (GameData* data = Record()) data->money += bonus;
}

void CanvasEndGameTowerun::OnClickNoThanksButton() {
    if (goingHome) return;
    Sound(SoundType::StoreClick);
    ChangeToHome();
}

void CanvasEndGameTowerun::ChangeToHome() {
    if (goingHome) return;
    goingHome = true;
    Timer::Schedule(GameManagerHost(), kReloadDelay, [] {
        if (MiniGameManager* switcher = MiniGameManager::Instance.Get()) switcher->ReloadCurrentScene();
    });
}

void CanvasEndGameTowerun::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    curLightTween.Kill();
    if (noThanksTask_.IsRunning()) StopRoutine(noThanksTask_);
}

UICanvas* CanvasEndGameTowerun::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasEndGameTowerun", kSortOrder);
    auto* end = canvas->Owner()->AddComponent<CanvasEndGameTowerun>();
    const pf::Ref<CanvasEndGameTowerun> self(end);
    pf::Image* back = pf::ui::MakeImage(canvas, "Back", Vec2(0.f), Vec4(0.16f, 0.12f, 0.3f, 1.f));
    back->Rect()->Stretch();

    pf::ui::TextLook title;
    title.size = 104.f;
    title.color = pf::ui::kGold;
    pf::Text* won = pf::ui::MakeText(canvas, "TOWER CASHED!", title, Vec2(1000.f, 180.f));
    won->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -260.f), Vec2(1000.f, 180.f));

    // The next ball's progress: a turning light behind a bar that fills.
    pf::Image* light = pf::ui::MakeIcon(canvas, "\xE2\x9C\xB9", Vec2(520.f), Vec4(1.f, 0.85f, 0.3f, 0.35f));  // ✹
    light->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 380.f), Vec2(520.f));
    light->raycastTarget = false;
    end->lightTrans = light->Rect();
    const pf::ui::Bar bar = pf::ui::MakeBar(canvas, "BallProgress", Vec2(600.f, 70.f), Vec4(0.f, 0.f, 0.f, 0.45f), pf::ui::kGreen);
    bar.track->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 380.f), Vec2(600.f, 70.f));
    end->ballImage = bar.fill;
    end->ImageObject = bar.track->Owner();
    pf::ui::TextLook pctLook;
    pctLook.size = 64.f;
    end->percentage = pf::ui::MakeText(canvas, "0%", pctLook, Vec2(400.f, 100.f));
    end->percentage->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 290.f), Vec2(400.f, 100.f));
    end->ProgressText = end->percentage->Owner();

    // The reward and the income badge.
    pf::ui::TextLook moneyLook;
    moneyLook.size = 110.f;
    moneyLook.color = pf::ui::kGold;
    end->moneyEarnedText = pf::ui::MakeText(canvas, "0", moneyLook, Vec2(600.f, 150.f));
    end->moneyEarnedText->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, 120.f), Vec2(600.f, 150.f));
    pf::Image* badge = pf::ui::MakePanel(canvas, "Multiple", Vec2(220.f, 90.f), Vec4(0.9f, 0.35f, 0.2f, 1.f), 45.f);
    badge->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(330.f, 120.f), Vec2(220.f, 90.f));
    end->moneyMultipleText = pf::ui::MakeText(badge, "x 1", {}, Vec2(0.f));
    end->moneyMultipleObject = badge->Owner();

    // The multiplier bar with its swinging pointer: ×2 | ×3 | ×5 | ×3 | ×2.
    pf::GameObject* strip = pf::ui::MakeObject("MultiplierBar", canvas);
    strip->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -90.f), Vec2(900.f, 90.f));
    const float edges[] = {-450.f, -250.f, -90.f, 90.f, 250.f, 450.f};
    const char* labels[] = {"x2", "x3", "x5", "x3", "x2"};
    const Vec4 colours[] = {{0.35f, 0.6f, 1.f, 1.f}, {0.3f, 0.8f, 0.35f, 1.f}, {1.f, 0.75f, 0.15f, 1.f},
                            {0.3f, 0.8f, 0.35f, 1.f}, {0.35f, 0.6f, 1.f, 1.f}};
    for (int i = 0; i < 5; ++i) {
        const float w = edges[i + 1] - edges[i];
        pf::Image* zone = pf::ui::MakeImage(strip->GetComponent<pf::RectTransform>(), labels[i], Vec2(w, 90.f), colours[i]);
        zone->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.5f * (edges[i] + edges[i + 1]), 0.f), Vec2(w - 6.f, 90.f));
        zone->raycastTarget = false;
        pf::ui::MakeText(zone, labels[i], {}, Vec2(0.f));
    }
    pf::Image* needle = pf::ui::MakeIcon(strip->GetComponent<pf::RectTransform>(), "\xE2\x96\xBC", Vec2(80.f));  // ▼
    needle->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(-kPointerSwing, 80.f), Vec2(80.f));
    needle->raycastTarget = false;
    end->pointer = needle->Rect();
    pf::RectTransform* p = end->pointer;
    end->pointerAnim = pf::Tween::To([p] { return p->AnchoredPosition().x; },
                                     [p](float x) { p->SetAnchoredPosition(Vec2(x, p->AnchoredPosition().y)); }, kPointerSwing,
                                     kPointerSeconds)
                           .SetEase(pf::Ease::InOutSine)
                           .SetLoops(-1, pf::LoopType::Yoyo)
                           .SetTarget(p);

    pf::ui::ButtonLook claim;
    claim.label.size = 64.f;
    end->claimButton = pf::ui::MakeButton(canvas, "", Vec2(640.f, 180.f), claim, [self] {
        if (CanvasEndGameTowerun* e = self.Get()) e->OnClickClaimButton();
    });
    end->claimButton->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -300.f), Vec2(640.f, 180.f));
    pf::Image* play = pf::ui::MakeIcon(end->claimButton, "\xE2\x96\xB6", Vec2(60.f));  // ▶
    play->Rect()->Place(Vec2(0.f, 0.5f), Vec2(70.f, 0.f), Vec2(60.f));
    CheckAdsReward::AddTo(end->claimButton, play);
    pf::ui::TextLook claimLook;
    claimLook.size = 70.f;
    end->moneyClaimText = pf::ui::MakeText(end->claimButton, "0", claimLook, Vec2(420.f, 120.f));

    pf::ui::ButtonLook plain;
    plain.face = Vec4(0.f, 0.f, 0.f, 0.f);
    plain.edgeDepth = 0.f;
    plain.label.size = 54.f;
    pf::Button* nothanks = pf::ui::MakeButton(canvas, "No thanks", Vec2(420.f, 110.f), plain, [self] {
        if (CanvasEndGameTowerun* e = self.Get()) e->OnClickNoThanksButton();
    });
    nothanks->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(0.f, -480.f), Vec2(420.f, 110.f));
    end->nothanksButton = nothanks->Owner();

    pf::Image* blocker = pf::ui::MakeDim(canvas, 0.f);
    end->BlockPanel = blocker->Owner();
    blocker->Owner()->SetActive(false);
    return end;
}
