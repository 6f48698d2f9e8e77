#pragma once
// The match screen (UICanvasID GameplaySnowbrawl): clock and bar, level label, the scoreboard
// (six rows, ranked by points, ties keeping the lower index ahead), the joystick under the finger,
// the combo badge, the kill banner and the first match's tutorial hint.
#include "platform/core/Transform.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenHandle.h"
#include "shell/UICanvas.h"

#include <string>
#include <vector>

namespace pf {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace pf
class Character;
class CharacterScore;

class CanvasGameplaySnowbrawl : public UICanvas {
public:
    static constexpr float JOYSTICK_MAX_RANGE = 70.f;
    static constexpr int kRows = 6;
    static constexpr float kComboScale = 1.5f, kComboPopSeconds = 0.4f, kComboHoldSeconds = 1.f, kComboFadeSeconds = 1.f;
    static constexpr float kBannerFromX = -1400.f, kBannerSlideSeconds = 0.25f, kBannerHoldSeconds = 1.f;
    static constexpr float kTutorialPulse = 1.2f, kTutorialPulseSeconds = 0.35f;

    pf::Transform* moneyRectTf = nullptr;
    pf::RectTransform* joystickTransform = nullptr;
    pf::RectTransform* stickTransform = nullptr;
    pf::Transform* comboTf = nullptr;
    pf::CanvasGroup* comboCG = nullptr;
    pf::Text* comboTmp = nullptr;
    pf::RectTransform* whoKillWhoTf = nullptr;
    pf::Text* killTmp = nullptr;
    pf::Image* playerIconImg = nullptr;
    pf::Image* botIconImg = nullptr;
    pf::Transform* tutTmpTf = nullptr;
    pf::GameObject* tutObj = nullptr;
    pf::RectTransform* scoreBoardRt = nullptr;
    pf::AnimationCurve curve = DefaultComboCurve();
    pf::Canvas* canvas = nullptr;
    pf::Text* clockTMP = nullptr;
    pf::Image* progressImg = nullptr;
    pf::Text* levelTmp = nullptr;
    std::vector<CharacterScore*> characterScores;
    std::vector<CharacterScore*> scoreActives;
    bool isOpened = false;
    int combo = 0;
    pf::Vec2 joyStickPosition{0.f};
    pf::TweenHandle scaleTween, fadeTween;

    void OnOpenCanvas() override;
    void SetClock(float timeLeft);
    void UpdateCombo(bool isUp);
    void WhoKillWho(int playerHumanId, int botHumanId);
    void ShowTutorial();
    void HideTutorial();
    void ButtonSettings();
    void ChangeScoreBoardHeight(float height);

    void SetCharacters(const std::vector<Character*>& characters);
    void UpdateScoreBoard(int id, int score);
    int GetPlayerRank() const;
    int GetPlayerScore() const;

    // The kill banner's word for the combo count before a kill.
    static std::string KillText(int comboBefore);
    static float ScoreBoardHeight(int levelIndex);
    static pf::AnimationCurve DefaultComboCurve();
    static UICanvas* Template();

protected:
    void OnUpdate() override;

private:
    void PlaceJoystick();
    pf::TweenHandle bannerTween_, tutorialTween_;
    pf::RoutineHandle bannerHide_, comboFade_;
};
