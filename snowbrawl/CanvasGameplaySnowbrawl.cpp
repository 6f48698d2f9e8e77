/*
 * Runs the match screen: the loop that owns the match pushes clock, kills and scores in, while
 * OnUpdate polls InputHandler for the joystick. Template builds the widget tree and fills the
 * pointers that the other methods test before use. SetCharacters must run before UpdateScoreBoard,
 * because a score's id is an index into the rows it bound, and row 0 is the one reported as the
 * player's. The combo counter is shared: UpdateCombo changes it and WhoKillWho reads it to choose
 * the banner's word. Badge and banner each chain a tween and a timer, which a new kill cancels
 * before starting again.
 */
#include "snowbrawl/CanvasGameplaySnowbrawl.h"

#include "base/Timer.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/GameConfigSO.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "snowbrawl/Character.h"
#include "snowbrawl/CharacterScore.h"
#include "snowbrawl/InputHandler.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace {

using pf::Vec2;
using pf::Vec4;
namespace ui = pf::ui;

constexpr int kSortOrder = 10;
// In half units like the heights, so Template doubles it to a 400-wide board.
constexpr float kScoreBoardWidth = 200.f;
// The frame's heights (62 … 142) count half units: rows step 40 on screen, 20 in them.
constexpr float kScoreBoardScale = 2.f;
const Vec4 kBoardBack(0.08f, 0.12f, 0.25f, 0.55f);

// Zero-based level, also 0 when there is no DataManager; the label adds 1 to it.
int LevelIndex() {
    const DataManager* data = DataManager::Ins();
    return data ? data->gameData.snowbrawl_LevelIndex : 0;
}

void SetShown(pf::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Paints an icon tile from the config entry at itemId. A missing config or an id outside the list
// leaves the tile as it was, so it keeps the look of the previous kill.
void ShowIcon(pf::Image* image, int itemId) {
    if (!image) return;
    const AssetHolder* holder = AssetHolder::Ins();
    const GameConfigSO* config = holder ? holder->gameConfigSO : nullptr;
    const IconLook* look = config && itemId >= 0 && itemId < int(config->alphabetUnlockIconList.size())
                               ? &config->alphabetUnlockIconList[size_t(itemId)]
                               : nullptr;
    if (!look) return;
    image->color = look->background;
    // The glyph is looked up as the tile's first child, which is how Template builds both icons;
    // another child placed before it would be recoloured instead.
    if (image->GetTransform()->ChildCount() > 0)
        if (auto* glyph = image->GetTransform()->Child(0)->Owner()->GetComponent<pf::Image>()) {
            glyph->glyph = look->glyph.empty() ? "?" : look->glyph;
            glyph->color = look->color;
        }
}

}  // namespace

// Rises from 0 to 1 at 30% of the time and falls back to 0 at the end. Used as an ease it makes
// the badge go out and return in one tween: scale 1 to 1.5 after 0.12 s, then back to 1 at 0.4 s.
pf::AnimationCurve CanvasGameplaySnowbrawl::DefaultComboCurve() {
    return pf::AnimationCurve({{0.f, 0.f, 0.f, 5.f}, {0.3f, 1.f, 0.f, 0.f}, {1.f, 0.f, -1.2f, 0.f}});
}

// The argument is the count before this kill, so 2 means the third kill in a row and gets the
// triple-kill word, and 5 means the sixth. From 6 upward the word stays "legendary"; 0, 1, 3 and 4
// fall through to the plain one.
std::string CanvasGameplaySnowbrawl::KillText(int comboBefore) {
    switch (comboBefore) {
    case 2: return "三杀";
    case 5: return "dominating";
    default: return comboBefore >= 6 ? "legendary" : "击杀";
    }
}

// Gives 62, 82, 102, 122 and 142 for levels 0 to 4, and stays at 142 beyond. On screen that is 124
// to 284: 44 of padding plus two rows of 40 at level 0, and one row more per level up to six.
float CanvasGameplaySnowbrawl::ScoreBoardHeight(int levelIndex) {
    if (levelIndex <= 0) return 62.f;
    if (levelIndex >= 4) return 142.f;
    return 62.f + 20.f * float(levelIndex);
}

void CanvasGameplaySnowbrawl::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    combo = 0;
    // With this cleared, a finger that is already down when the screen opens still gets a
    // joystick: OnUpdate sees a touch without a placed stick and places it.
    isOpened = false;
    if (comboTf) SetShown(comboTf->Owner(), false);
    if (whoKillWhoTf) SetShown(whoKillWhoTf->Owner(), false);
    if (levelTmp) levelTmp->SetText("LVL " + std::to_string(LevelIndex() + 1));
    ChangeScoreBoardHeight(ScoreBoardHeight(LevelIndex()));
    SetShown(joystickTransform ? joystickTransform->Owner() : nullptr, false);
}

// Takes the height in half units and doubles it, leaving the width alone. The frame's pivot is its
// top left corner, so only the bottom edge moves.
void CanvasGameplaySnowbrawl::ChangeScoreBoardHeight(float height) {
    if (scoreBoardRt) scoreBoardRt->SetSizeDelta(Vec2(scoreBoardRt->SizeDelta().x, height * kScoreBoardScale));
}

void CanvasGameplaySnowbrawl::PlaceJoystick() {
    if (!joystickTransform) return;
    pf::RectTransform* parent = canvas ? canvas->GetComponent<pf::RectTransform>() : nullptr;
    Vec2 local;
    // If the touch can't be converted to canvas coordinates, the joystick is still shown, at its
    // former place.
    if (parent && parent->ScreenToLocal(InputHandler::mouseDownPos, local)) joystickTransform->SetAnchoredPosition(local);
    SetShown(joystickTransform->Owner(), true);
    isOpened = true;
}

// Handles the touch phases in order: a new touch moves the base under the finger, a held one moves
// the stick, and a release hides the graphic. A release doesn't clear joyStickPosition, so it
// still holds the last drag.
void CanvasGameplaySnowbrawl::OnUpdate() {
    if (InputHandler::IsTouchDown()) PlaceJoystick();
    if (InputHandler::IsTouching()) {
        if (!isOpened) PlaceJoystick();
        joyStickPosition = InputHandler::GetMouseDir();
        // Limits the drag to a circle of radius 70 while keeping its direction: (90, 120) has
        // length 150 and becomes (42, 56). Comparing squares saves a root, and normalize is
        // reached only for long vectors, so a zero drag never divides by zero.
        if (glm::dot(joyStickPosition, joyStickPosition) > JOYSTICK_MAX_RANGE * JOYSTICK_MAX_RANGE)
            joyStickPosition = glm::normalize(joyStickPosition) * JOYSTICK_MAX_RANGE;
        if (stickTransform) stickTransform->SetAnchoredPosition(joyStickPosition);
    }
    if (InputHandler::IsTouchReleased() && joystickTransform) SetShown(joystickTransform->Owner(), false);
}

void CanvasGameplaySnowbrawl::SetClock(float timeLeft) {
    // The clock steps by 0.02 in floats: round to those steps first, so drift never shows a
    // second too many.
    const float steps = std::round(timeLeft * 50.f) / 50.f;
    // Rounding up shows a started second in full: 11.98 reads 12, and 0 appears only once the time
    // is used up. A time of 12.00001 is first rounded to 12, where a bare ceil would show 13.
    // Negative time is held at 0.
    if (clockTMP) clockTMP->SetText(std::to_string(std::max(0, int(std::ceil(steps)))));
    // The bar is full at 30 seconds, whatever length the match started with; 15 seconds left gives
    // half a bar.
    if (progressImg) progressImg->fillAmount = timeLeft / 30.f;
}

// Counts a kill when isUp is true, otherwise ends the streak and hides the badge at once. The
// badge plays in three stages: a 0.4 s pop, a 1 s hold and a 1 s fade, each started by the end of
// the one before.
void CanvasGameplaySnowbrawl::UpdateCombo(bool isUp) {
    if (!isUp) {
        combo = 0;
        if (comboTf) SetShown(comboTf->Owner(), false);
        return;
    }
    ++combo;
    // A single kill is counted but not shown, so the badge first appears as "x2".
    if (combo < 2 || !comboTf) return;
    SetShown(comboTf->Owner(), true);
    if (comboCG) comboCG->alpha = 1.f;
    if (comboTmp) comboTmp->SetText("x" + std::to_string(combo));
    // The previous kill may be in its pop, hold or fade, so all three are stopped. A leftover
    // timer or fade would otherwise make the new badge vanish early.
    scaleTween.Kill();
    fadeTween.Kill();
    StopRoutine(comboFade_);
    // The pop starts from the current scale, so a badge stopped halfway must be set back to 1 or
    // it would settle at the wrong size.
    comboTf->SetLocalScale(pf::Vec3(1.f));
    // The callbacks hold a Ref and check it when they run, since the screen may be gone by then.
    const pf::Ref<CanvasGameplaySnowbrawl> self(this);
    scaleTween = pf::Tween::Scale(comboTf, kComboScale, kComboPopSeconds).SetEase(curve).OnComplete([self] {
        CanvasGameplaySnowbrawl* screen = self.Get();
        if (!screen) return;
        screen->comboFade_ = Timer::Schedule(screen, kComboHoldSeconds, [self] {
            CanvasGameplaySnowbrawl* s = self.Get();
            if (!s || !s->comboCG) return;
            pf::CanvasGroup* group = s->comboCG;
            // Only the alpha reaches 0 here; the badge object stays active until the streak ends
            // or the screen opens again. The next shown kill sets the alpha back to 1.
            s->fadeTween = pf::Tween::Float(1.f, 0.f, kComboFadeSeconds, [group](float a) { group->alpha = a; })
                               .SetTarget(group->Owner());
        });
    });
}

// Slides the banner in from x = -1400 to the centre in 0.25 s, holds it for 1 s and hides it. The
// two ids pick the icons on the left and the right.
void CanvasGameplaySnowbrawl::WhoKillWho(int playerHumanId, int botHumanId) {
    if (!whoKillWhoTf) return;
    ShowIcon(playerIconImg, playerHumanId);
    ShowIcon(botIconImg, botHumanId);
    bannerTween_.Kill();
    // A hide still pending from the previous kill would cut this banner short.
    StopRoutine(bannerHide_);
    SetShown(whoKillWhoTf->Owner(), true);
    // KillText expects the count before this kill, so for matching words this has to run before
    // UpdateCombo(true) for the same kill.
    if (killTmp) killTmp->SetText(KillText(combo));
    pf::RectTransform* banner = whoKillWhoTf;
    banner->SetAnchoredPosition(Vec2(kBannerFromX, banner->AnchoredPosition().y));
    const pf::Ref<CanvasGameplaySnowbrawl> self(this);
    bannerTween_ = pf::Tween::To([banner] { return banner->AnchoredPosition().x; },
                                 [banner](float x) { banner->SetAnchoredPosition(Vec2(x, banner->AnchoredPosition().y)); }, 0.f,
                                 kBannerSlideSeconds)
                       .SetEase(pf::Ease::Linear)
                       .SetTarget(banner->Owner())
                       .OnComplete([self] {
                           CanvasGameplaySnowbrawl* s = self.Get();
                           if (!s) return;
                           s->bannerHide_ = Timer::Schedule(s, kBannerHoldSeconds, [self] {
                               if (CanvasGameplaySnowbrawl* t = self.Get(); t && t->whoKillWhoTf)
                                   SetShown(t->whoKillWhoTf->Owner(), false);
                           });
                       });
}

// Shows the hint and pulses its text between scale 1 and 1.2, 0.7 s for a full beat. The loop has
// no end of its own; HideTutorial stops it.
void CanvasGameplaySnowbrawl::ShowTutorial() {
    SetShown(tutObj, true);
    if (!tutTmpTf) return;
    tutorialTween_.Kill();
    // The pulse swings between the scale at its start and 1.2, so showing the hint again in
    // mid-beat must begin from 1.
    tutTmpTf->SetLocalScale(pf::Vec3(1.f));
    tutorialTween_ = pf::Tween::Scale(tutTmpTf, kTutorialPulse, kTutorialPulseSeconds)
                         .SetEase(pf::Ease::Linear)
                         .SetLoops(-1, pf::LoopType::Yoyo);
}

void CanvasGameplaySnowbrawl::HideTutorial() {
    tutorialTween_.Kill();
    if (tutTmpTf) tutTmpTf->SetLocalScale(pf::Vec3(1.f));
    SetShown(tutObj, false);
}

void CanvasGameplaySnowbrawl::ButtonSettings() {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(SoundType::StoreClick);
    if (GameManager* game = GameManager::Ins()) game->PauseGame();
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::Setting);
}

// Binds character j to row j and hides the spare rows: with four characters, rows 4 and 5
// disappear. Characters beyond the sixth get neither a row nor the canvasGP link. The pointers
// must not be null, and the player has to come first in the list, since the player getters read
// row 0.
void CanvasGameplaySnowbrawl::SetCharacters(const std::vector<Character*>& characters) {
    scoreActives.clear();
    const size_t n = std::min(characters.size(), characterScores.size());
    for (size_t j = 0; j < characterScores.size(); ++j) {
        CharacterScore* row = characterScores[j];
        if (j >= n) {
            SetShown(row->Owner(), false);
            continue;
        }
        SetShown(row->Owner(), true);
        row->Init(int(j) + 1, characters[j]->Name());
        characters[j]->canvasGP = this;
        scoreActives.push_back(row);
    }
    // Everyone is ranked from the start by the tie rule (index order), so a match in which
    // nobody scores still has a first place.
    for (size_t j = 0; j < scoreActives.size(); ++j) scoreActives[j]->UpdateRank(int(j));
}

// Stores the score, then rebuilds the whole order by insertion and hands every bound row its
// zero-based place. Ids without a bound row are ignored.
void CanvasGameplaySnowbrawl::UpdateScoreBoard(int id, int score) {
    if (id < 0 || id >= int(scoreActives.size())) return;
    scoreActives[size_t(id)]->SetScore(score);
    std::vector<CharacterScore*> order;
    for (CharacterScore* row : scoreActives) {
        // Each row goes in front of the first placed row with a strictly lower score, so equals
        // stay behind those already placed. Scores 3, 5, 3 give the order 1, 0, 2: row 1 leads,
        // and row 0 stays ahead of row 2.
        auto at = std::find_if(order.begin(), order.end(), [row](const CharacterScore* placed) { return placed->Score() < row->Score(); });
        order.insert(at, row);
    }
    for (size_t r = 0; r < order.size(); ++r) order[r]->UpdateRank(int(r));
}

// Gives -1 while no row is bound, which keeps "no match set up" apart from first place, 0.
int CanvasGameplaySnowbrawl::GetPlayerRank() const { return scoreActives.empty() ? -1 : scoreActives[0]->Rank(); }

int CanvasGameplaySnowbrawl::GetPlayerScore() const { return scoreActives.empty() ? 0 : scoreActives[0]->Score(); }

// Builds the tree in code and stores each widget that the methods need. Texts set here, such as
// "30" and "LVL 1", only stand until SetClock and OnOpenCanvas write theirs.
UICanvas* CanvasGameplaySnowbrawl::Template() {
    pf::Canvas* canvas = ui::MakeCanvas("CanvasGameplaySnowbrawl", kSortOrder);
    auto* screen = canvas->Owner()->AddComponent<CanvasGameplaySnowbrawl>();
    screen->canvas = canvas;
    const pf::Ref<CanvasGameplaySnowbrawl> self(screen);

    // The joystick goes first: everything else draws over it.
    pf::Image* base = ui::MakeImage(canvas, "Joystick", Vec2(220.f), Vec4(1.f, 1.f, 1.f, 0.25f), pf::Shape2D::Circle);
    base->Rect()->SetAnchors(Vec2(0.f), Vec2(0.f));
    base->raycastTarget = false;
    screen->joystickTransform = base->Rect();
    pf::Image* stick = ui::MakeImage(base, "Stick", Vec2(110.f), Vec4(1.f, 1.f, 1.f, 0.7f), pf::Shape2D::Circle);
    stick->raycastTarget = false;
    screen->stickTransform = stick->Rect();

    // Settings, top left.
    ui::ButtonLook round;
    round.face = ui::kBlue;
    round.radius = 60.f;
    pf::Button* settings = ui::MakeButton(canvas, "", Vec2(120.f), round, [self] {
        if (CanvasGameplaySnowbrawl* s = self.Get()) s->ButtonSettings();
    });
    settings->Rect()->Place(Vec2(0.f, 1.f), Vec2(100.f, -110.f), Vec2(120.f));
    ui::MakeIcon(settings, "\xE2\x9A\x99", Vec2(74.f));  // ⚙

    // Clock and its bar, top centre; level under it.
    ui::TextLook clockLook;
    clockLook.size = 96.f;
    clockLook.outline = 7.f;
    screen->clockTMP = ui::MakeText(canvas, "30", clockLook, Vec2(300.f, 120.f));
    screen->clockTMP->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -105.f), Vec2(300.f, 120.f));
    const ui::Bar bar = ui::MakeBar(canvas, "Clock", Vec2(460.f, 34.f), Vec4(0.f, 0.f, 0.f, 0.35f), Vec4(0.35f, 0.8f, 1.f, 1.f));
    bar.track->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -190.f), Vec2(460.f, 34.f));
    screen->progressImg = bar.fill;
    ui::TextLook levelLook;
    levelLook.size = 50.f;
    screen->levelTmp = ui::MakeText(canvas, "LVL 1", levelLook, Vec2(300.f, 70.f));
    screen->levelTmp->Rect()->Place(Vec2(0.5f, 1.f), Vec2(0.f, -250.f), Vec2(300.f, 70.f));

    // Money marker, top right.
    pf::Image* coin = ui::MakeImage(canvas, "Money", Vec2(80.f), ui::kGold, pf::Shape2D::Circle);
    coin->Rect()->Place(Vec2(1.f, 1.f), Vec2(-90.f, -110.f), Vec2(80.f));
    coin->raycastTarget = false;
    ui::MakeIcon(coin, "$", Vec2(50.f), Vec4(0.8f, 0.55f, 0.05f, 1.f));
    screen->moneyRectTf = coin->GetTransform();

    // Scoreboard, top left under the settings button.
    pf::GameObject* boardRoot = ui::MakeObject("ScoreBoard", canvas);
    auto* boardRect = boardRoot->GetComponent<pf::RectTransform>();
    boardRect->Place(Vec2(0.f, 1.f), Vec2(30.f, -300.f), Vec2(2.f * kScoreBoardWidth, 284.f));
    boardRect->SetPivot(Vec2(0.f, 1.f));
    pf::Image* frame = ui::MakePanel(boardRoot->GetComponent<pf::RectTransform>(), "Frame", Vec2(2.f * kScoreBoardWidth, 284.f), kBoardBack, 24.f);
    frame->Rect()->SetAnchors(Vec2(0.f, 1.f), Vec2(0.f, 1.f));
    // The top left pivot keeps the upper edge fixed when ChangeScoreBoardHeight resizes the frame.
    frame->Rect()->SetPivot(Vec2(0.f, 1.f));
    frame->Rect()->SetAnchoredPosition(Vec2(0.f));
    frame->raycastTarget = false;
    screen->scoreBoardRt = frame->Rect();
    pf::GameObject* rows = ui::MakeObject("Rows", frame);
    auto* rowsRect = rows->GetComponent<pf::RectTransform>();
    rowsRect->SetAnchors(Vec2(0.f, 1.f), Vec2(0.f, 1.f));
    rowsRect->SetPivot(Vec2(0.f, 1.f));
    // 22 of padding above six rows of 40 leaves another 22 below in the full height of 284.
    rowsRect->SetAnchoredPosition(Vec2(0.f, -22.f));
    rowsRect->SetSizeDelta(Vec2(2.f * kScoreBoardWidth, 240.f));
    ui::TextLook rowLook;
    rowLook.size = 34.f;
    rowLook.outline = 3.f;
    for (int j = 0; j < kRows; ++j) {
        pf::GameObject* rowObj = ui::MakeObject("Row" + std::to_string(j), rows->GetComponent<pf::RectTransform>());
        auto* rt = rowObj->GetComponent<pf::RectTransform>();
        rt->SetAnchors(Vec2(0.f, 1.f), Vec2(0.f, 1.f));
        rt->SetPivot(Vec2(0.f, 1.f));
        rt->SetSizeDelta(Vec2(2.f * kScoreBoardWidth, CharacterScore::kRowHeight));
        rt->SetAnchoredPosition(Vec2(0.f, -CharacterScore::kRowHeight * float(j)));
        auto* row = rowObj->AddComponent<CharacterScore>();
        row->rt = rt;
        // One look is reused for all the texts, so the alignment must be set back here after the
        // previous row's score switched it to the right.
        rowLook.align = pf::Align::MiddleLeft;
        row->rankTmp = ui::MakeText(rowObj->GetComponent<pf::RectTransform>(), std::to_string(j + 1), rowLook, Vec2(80.f, 40.f));
        row->rankTmp->Rect()->Place(Vec2(0.f, 0.5f), Vec2(24.f, 0.f), Vec2(70.f, 40.f));
        row->nameTmp = ui::MakeText(rowObj->GetComponent<pf::RectTransform>(), "", rowLook, Vec2(300.f, 40.f));
        row->nameTmp->Rect()->Place(Vec2(0.f, 0.5f), Vec2(255.f, 0.f), Vec2(300.f, 40.f));
        rowLook.align = pf::Align::MiddleRight;
        row->scoreTmp = ui::MakeText(rowObj->GetComponent<pf::RectTransform>(), "0", rowLook, Vec2(100.f, 40.f));
        row->scoreTmp->Rect()->Place(Vec2(1.f, 0.5f), Vec2(-24.f, 0.f), Vec2(90.f, 40.f));
        // The push order gives each row its index, which SetCharacters and UpdateScoreBoard rely
        // on.
        screen->characterScores.push_back(row);
    }

    // Combo badge, right of centre.
    pf::Image* badge = ui::MakePanel(canvas, "Combo", Vec2(220.f, 120.f), Vec4(1.f, 0.45f, 0.2f, 1.f), 40.f);
    badge->Rect()->Place(Vec2(1.f, 0.75f), Vec2(-180.f, 0.f), Vec2(220.f, 120.f));
    badge->raycastTarget = false;
    // The group lets one alpha fade the panel and its text together.
    screen->comboCG = badge->Owner()->AddComponent<pf::CanvasGroup>();
    ui::TextLook comboLook;
    comboLook.size = 80.f;
    screen->comboTmp = ui::MakeText(badge, "x2", comboLook);
    screen->comboTf = badge->GetTransform();

    // Kill banner across the upper middle.
    pf::Image* banner = ui::MakePanel(canvas, "WhoKillWho", Vec2(760.f, 150.f), Vec4(0.1f, 0.1f, 0.2f, 0.8f), 60.f);
    banner->Rect()->Place(Vec2(0.5f, 0.68f), Vec2(0.f), Vec2(760.f, 150.f));
    banner->raycastTarget = false;
    screen->whoKillWhoTf = banner->Rect();
    const auto icon = [&](const char* name, float x) {
        pf::Image* tile = ui::MakeImage(banner, name, Vec2(110.f), ui::kBlue, pf::Shape2D::RoundedRect, 24.f);
        tile->Rect()->Place(Vec2(0.5f, 0.5f), Vec2(x, 0.f), Vec2(110.f));
        tile->raycastTarget = false;
        // Must be the tile's first child, because ShowIcon finds the glyph by that position.
        pf::Image* glyph = ui::MakeIcon(tile, "?", Vec2(80.f));
        glyph->raycastTarget = false;
        return tile;
    };
    screen->playerIconImg = icon("PlayerIcon", -270.f);
    screen->botIconImg = icon("BotIcon", 270.f);
    ui::TextLook killLook;
    killLook.size = 64.f;
    killLook.color = Vec4(1.f, 0.85f, 0.25f, 1.f);
    screen->killTmp = ui::MakeText(banner, "击杀", killLook, Vec2(400.f, 120.f));

    // Tutorial hint, lower half.
    pf::GameObject* tut = ui::MakeObject("Tutorial", canvas);
    tut->GetComponent<pf::RectTransform>()->Place(Vec2(0.5f, 0.3f), Vec2(0.f), Vec2(900.f, 160.f));
    ui::TextLook tutLook;
    tutLook.size = 60.f;
    pf::Text* tutText = ui::MakeText(tut->GetComponent<pf::RectTransform>(), "松开手指扔雪球!", tutLook, Vec2(900.f, 120.f));
    tutText->raycastTarget = false;
    screen->tutTmpTf = tutText->GetTransform();
    screen->tutObj = tut;
    // Stays hidden until ShowTutorial turns it on.
    tut->SetActive(false);
    return screen;
}
