/*
 * Gives a ball first and stages the reveal afterwards: OnOpenCanvas has the catalogue change the
 * record, saves it, then grows the panel and schedules the sound and the late buttons. The
 * record's unlockTarget links the steps, being read for the picture, the name and the equip
 * button. Ownership doesn't depend on which button is tapped; EQUIP NOW only adds the equipping.
 * OnCloseCanvas cancels what is still scheduled, so an early exit leaves no late sound behind.
 */
#include "screens/CanvasLevelGift.h"

#include "base/EnumString.h"
#include "base/Timer.h"
#include "data/Catalogue.h"
#include "data/GameConfigSO.h"
#include "data/GameData.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runner/PlayerCon.h"
#include "screens/CanvasHome.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include <memory>

using namespace ScreenKit;
using pf::Vec2;
using pf::Vec4;

void CanvasLevelGift::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    GameData* data = Record();
    // given can be true only with a record, which is why the code after the guard uses data
    // without another null check.
    given = data && Catalogue::OpenLevelGift(*data);
    if (!given) {
        pf::Log::Warning("CanvasLevelGift: no ball is available to give");
        Close();
        return;
    }
    SaveNow();  // the gift is the player's from now on
    if (const GameConfigSO* config = Config())
        if (const IconLook* icon = config->BallIcon(data->unlockTarget, true)) ballImage.Apply(*icon);
    if (ballText) ballText->SetText(EnumString::ToFormattedText(data->unlockTarget));

    grow_.Kill();
    if (BackGroundRect) {
        // The panel starts at scale zero and grows to 1. The bounce clip scales the same object,
        // so it is played from OnComplete; started sooner, the clip and the tween would both be
        // setting the scale.
        BackGroundRect->SetLocalScale(pf::Vec3(0.f));
        const pf::Ref<pf::Animator> gift = anim;
        grow_ = pf::Tween::Scale(BackGroundRect, 1.f, kGrowSeconds).SetUpdate(true).OnComplete([gift] {
            if (pf::Animator* a = gift.Get()) a->Play(ANIM_OPEN_GIFT);
        });
    }
    // The reveal runs in steps: growth ends at 0.82 s, the bounce at about 1.22 s, the sound plays
    // at 2.2 s and these two buttons appear at 3 s.
    Show(NothanksButtonObject, false);
    Show(EquipNowButtonObject, false);
    // Tasks left from an earlier opening must stop before their handles are overwritten, or they
    // could no longer be cancelled and would show the buttons too early.
    CancelTasks();
    const pf::Ref<CanvasLevelGift> self(this);
    // This task is stopped through GameManager rather than through the screen, so it looks the
    // screen up by Ref when it fires.
    buttonsTask_ = Timer::ScheduleSupreme(kButtonsDelay, [self] {
        if (CanvasLevelGift* s = self.Get()) {
            Show(s->NothanksButtonObject, true);
            Show(s->EquipNowButtonObject, true);
        }
    });
    soundTask_ = Timer::ScheduleSupreme(kSoundDelay, [] { Sound(SoundType::NewItemUnlock); });
    curLightTween.Kill();
    curLightTween = SpinForever(lightRect, kLightSeconds);
}

// Clears the handles even when there is no GameManager, so a later call doesn't try to stop the
// same routines again. Both the opening and the closing use it.
void CanvasLevelGift::CancelTasks() {
    if (GameManager* game = GameManager::Ins()) {
        game->StopRoutine(buttonsTask_);
        game->StopRoutine(soundTask_);
    }
    buttonsTask_ = soundTask_ = {};
}

void CanvasLevelGift::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    CancelTasks();
    // The home screen's gift button is set up again only if that screen is open at this moment.
    if (UIManager* ui = UIManager::Ins(); ui && ui->IsUICanvasOpened(UICanvasID::Home))
        if (auto* home = ui->GetUICanvas<CanvasHome>(UICanvasID::Home)) home->SetupLevelGiftButton();
    curLightTween.Kill();
}

void CanvasLevelGift::OnCLickEquipNowButton() {
    Sound(SoundType::StoreClick);
    // The new-ball mark, the save and the model reset happen only if the equip succeeds. If it
    // fails the popup still closes, and the ball given at opening stays in the record.
    if (GameData* data = Record(); data && Catalogue::EquipBall(*data, data->unlockTarget)) {
        ForgetNewBall(*data, data->unlockTarget);
        SaveNow();
        if (PlayerCon* player = PlayerCon::Ins()) player->ResetModel();
    }
    Close();
}

void CanvasLevelGift::OnClickNoThanksButton() {
    Sound(SoundType::StoreClick);
    Close();  // the ball stays owned
}

void CanvasLevelGift::OnClickExitButton() { OnClickNoThanksButton(); }

UICanvas* CanvasLevelGift::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasLevelGift", kPopupOrder);
    auto* screen = canvas->Owner()->AddComponent<CanvasLevelGift>();
    const Popup popup = MakePopup(canvas, Vec2(880.f, 1120.f), Vec2(0.f, 150.f));
    popup.panel->color = kPopupPanel;
    screen->BackGroundRect = popup.panel->GetTransform();
    Title(popup.panel, "GIFT!", -100.f, 110.f)->color = pf::ui::kGold;
    screen->lightRect = LightRays(popup.panel, 640.f, Vec4(1.f, 0.95f, 0.6f, 0.22f));
    // The rays and the ball share one centre, 440 below the panel's top edge, so the light turns
    // around the ball.
    PlaceCentre(screen->lightRect->Owner()->GetComponent<pf::RectTransform>(), Vec2(0.5f, 1.f), Vec2(0.f, -440.f), Vec2(640.f));
    screen->ballImage = Icon(popup.panel, "Ball", Vec2(340.f));
    PlaceCentre(screen->ballImage.tile->Rect(), Vec2(0.5f, 1.f), Vec2(0.f, -440.f), Vec2(300.f));
    screen->ballImage.glyph->Rect()->Stretch(Vec4(30.f));
    screen->ballText = pf::ui::MakeText(popup.panel, "", Look(72.f), Vec2(800.f, 100.f));
    PlaceCentre(screen->ballText->Rect(), Vec2(0.5f, 1.f), Vec2(0.f, -660.f), Vec2(800.f, 100.f));

    pf::Button* equip = ScreenKit::Button(popup.panel, "EQUIP NOW", Vec2(560.f, 160.f), pf::ui::kGreen, {}, 68.f);
    equip->Owner()->SetName("EquipNow");
    equip->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 210.f), Vec2(560.f, 160.f));
    Bind(equip, screen, &CanvasLevelGift::OnCLickEquipNowButton);
    screen->EquipNowButtonObject = equip->Owner();
    pf::Button* skip = FlatButton(popup.panel, "No thanks", Vec2(420.f, 110.f));
    skip->Owner()->SetName("NoThanks");
    skip->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 60.f), Vec2(420.f, 110.f));
    Bind(skip, screen, &CanvasLevelGift::OnClickNoThanksButton);
    screen->NothanksButtonObject = skip->Owner();
    // The cross isn't hidden at opening like the other two buttons, so the player can leave before
    // the 3 s are over.
    pf::Button* cross = RoundButton(popup.panel, "\xE2\x9C\x95", 100.f, kRed, {});  // ✕
    cross->Rect()->Place(Vec2(1.f, 1.f), Vec2(-20.f, -20.f), Vec2(100.f));
    Bind(cross, screen, &CanvasLevelGift::OnClickExitButton);

    // The gift's little bounce once the panel has grown.
    auto* animator = popup.panel->Owner()->AddComponent<pf::Animator>();
    // Unscaled time lets the bounce play even while the game's time scale is zero.
    animator->updateMode = pf::Animator::UpdateMode::Unscaled;
    // Idle has no keys, so it holds no scale that could compete with the growth tween.
    auto idle = std::make_shared<pf::AnimationClipDef>();
    idle->name = "Idle";
    auto open = std::make_shared<pf::AnimationClipDef>();
    open->name = ANIM_OPEN_GIFT;
    // Squashes to 1.08 wide by 0.94 high, stretches the other way, and settles at 0.4 s. The first
    // and last keys are 1, the scale at which the growth ends, so there is no jump.
    open->AddScale({{0.f, pf::Vec3(1.f)}, {0.12f, pf::Vec3(1.08f, 0.94f, 1.f)}, {0.26f, pf::Vec3(0.97f, 1.04f, 1.f)}, {0.4f, pf::Vec3(1.f)}});
    animator->AddState("Idle", idle);
    animator->AddState(ANIM_OPEN_GIFT, open);
    screen->anim = animator;
    return screen;
}
