/*
 * Shows the controls seen during a run and floats a label upward for each gain. Template wires the
 * widgets, OnOpenCanvas refreshes the level number, and OnStartRunning moves the controls aside.
 * SpawnBonus borrows a label from bonusTexts_ and starts two tweens on it; when the fade ends the
 * label is deactivated, and being inactive is what marks it as free for a later call.
 */
#include "towerun/CanvasGameplayTowerun.h"

#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "towerun/MoneyUI.h"
#include "towerun/TowerunScreenParts.h"

#include <string>

namespace {

using pf::Vec2;
constexpr int kSortOrder = 10;

// The target is fixed from the position at the moment of the call: a rect at x = 110 moved by 400
// ends at -290. A null rect is ignored.
void SlideLeft(pf::RectTransform* rect, float by, float seconds) {
    if (!rect) return;
    const float to = rect->AnchoredPosition().x - by;
    pf::Tween::To([rect] { return rect->AnchoredPosition().x; },
                  [rect](float x) { rect->SetAnchoredPosition(Vec2(x, rect->AnchoredPosition().y)); }, to, seconds)
        .SetEase(pf::Ease::Linear)
        .SetTarget(rect);
}

}  // namespace

void CanvasGameplayTowerun::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    const DataManager* data = DataManager::Ins();
    // The saved index counts from 0, so index 0 reads as level 1, as does a missing data manager.
    if (levelText) levelText->SetText("等级." + std::to_string((data ? data->gameData.towerun_LevelIndex : 0) + 1));
}

void CanvasGameplayTowerun::ButtonSettings() {
    if (GameManager* game = GameManager::Ins()) game->PauseGame();
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::Setting);
}

void CanvasGameplayTowerun::OnStartRunning() {
    SlideLeft(settingRT, kSlide, kSlideSeconds);
    SlideLeft(levelRT, kSlide, kSlideSeconds);
}

// Scans on after the first idle label because a later one may already hold the wanted text. With
// "+1" and "+5" idle, "+5" gets the second, while "+7" gets the first and the caller rewrites it.
pf::Text* CanvasGameplayTowerun::IdleBonusText(const std::string& text) {
    pf::Text* idle = nullptr;
    for (const pf::Ref<pf::Text>& ref : bonusTexts_) {
        pf::Text* t = ref.Get();
        if (!t || t->Owner()->ActiveSelf()) continue;
        if (t->GetText() == text) return t;
        if (!idle) idle = t;
    }
    if (idle) return idle;
    pf::ui::TextLook look;
    look.size = 110.f;
    look.color = pf::ui::kGold;
    pf::Component* parent = bonusParent ? static_cast<pf::Component*>(bonusParent) : static_cast<pf::Component*>(this);
    pf::Text* made = pf::ui::MakeText(parent, text, look, Vec2(400.f, 150.f));
    bonusTexts_.emplace_back(made);
    return made;
}

void CanvasGameplayTowerun::SpawnBonus(int amount) {
    const std::string label = "+" + std::to_string(amount);
    pf::Text* text = IdleBonusText(label);
    text->SetText(label);
    // A reused label ended its last fade at alpha 0 and its rise at y = 200, so both are reset
    // before the tweens read their start values.
    text->color.a = 1.f;
    text->Owner()->SetActive(true);
    ++bonusCount;
    pf::RectTransform* rect = text->Rect();
    rect->Place(Vec2(0.5f, 0.6f), Vec2(0.f, 0.f), Vec2(400.f, 150.f));
    pf::Tween::To([rect] { return rect->AnchoredPosition().y; },
                  [rect](float y) { rect->SetAnchoredPosition(Vec2(rect->AnchoredPosition().x, y)); }, kBonusRise,
                  kBonusSeconds)
        .SetEase(pf::Ease::Linear)
        .SetTarget(text->Owner());
    // Lasts as long as the rise, so its completion can retire the label for both tweens.
    pf::Tween::To([text] { return text->color.a; }, [text](float a) { text->color.a = a; }, 0.f, kBonusSeconds)
        .SetEase(pf::Ease::Linear)
        .SetTarget(text->Owner())
        .OnComplete([owner = pf::Ref<pf::GameObject>(text->Owner())] {
            if (pf::GameObject* go = owner.Get()) go->SetActive(false);  // back to the pool
        });
}

UICanvas* CanvasGameplayTowerun::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasGameplayTowerun", kSortOrder);
    auto* hud = canvas->Owner()->AddComponent<CanvasGameplayTowerun>();
    const pf::Ref<CanvasGameplayTowerun> self(hud);
    hud->settingRT = TowerunScreenParts::RoundButton(canvas, "\xE2\x9A\x99", Vec2(0.f, 1.f), Vec2(110.f, -120.f), [self] {
                         if (auto* h = self.Get()) h->ButtonSettings();
                     })->Rect();
    hud->levelText = TowerunScreenParts::LevelLabel(canvas);
    hud->levelRT = hud->levelText->Rect();
    TowerunScreenParts::MoneyCounter(canvas);
    pf::GameObject* bonus = pf::ui::MakeObject("Bonus", canvas);
    hud->bonusParent = bonus->GetComponent<pf::RectTransform>();
    hud->bonusParent->Stretch();
    return hud;
}
