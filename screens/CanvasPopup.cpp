/*
 * Offers the ball in unlockTarget for a rewarded ad and shows it as an icon and a live model.
 * Opening takes the model camera and swaps the banner for MRECs; closing gives both back and
 * releases the end screen that waits on this popup. Accepting closes the popup at once, so the
 * reward arrives later in a callback that relies on nothing from the screen.
 */
#include "screens/CanvasPopup.h"

#include "base/Timer.h"
#include "data/Catalogue.h"
#include "data/GameConfigSO.h"
#include "data/GameData.h"
#include "monetization/AdCalls.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runner/PlayerCon.h"
#include "screens/ScreenModel.h"

using namespace ScreenKit;
using pf::Vec2;
using pf::Vec4;

// Defined here, where ScreenModel is a complete type: the header only forward-declares it, and the
// unique_ptr member needs the full type to delete it.
CanvasPopup::CanvasPopup() = default;
CanvasPopup::~CanvasPopup() = default;

// A ball with no entry in ballState is refused before anything changes. One in Lock goes through
// EquipOfferedBall, any other state through EquipBall, and the new mark is dropped only if that
// call succeeds.
bool CanvasPopup::GrantOffer(GameData& data, BallId target) {
    const BallState* state = data.ballState.Find(target);
    if (!state) return false;
    const bool granted = *state == BallState::Lock ? Catalogue::EquipOfferedBall(data, target) : Catalogue::EquipBall(data, target);
    if (granted) ForgetNewBall(data, target);
    return granted;
}

void CanvasPopup::OnOpenCanvas() {
    UICanvas::OnOpenCanvas();
    Show(nothanksButton, false);
    // Stops a timer left from an earlier opening, which would otherwise show "No thanks" before
    // this opening's full second has passed.
    StopRoutine(pending_);
    const pf::Ref<CanvasPopup> self(this);
    pending_ = Timer::Schedule(this, kNoThanksDelay, [self] {
        if (CanvasPopup* s = self.Get()) Show(s->nothanksButton, true);
    });
    GameData* data = Record();
    const GameConfigSO* config = Config();
    if (data) {
        if (config)
            if (const IconLook* icon = config->BallIcon(data->unlockTarget, true)) ballImage.Apply(*icon);
        if (!ballParent) ballParent = std::make_unique<ScreenModel>("PopupBallModel");
        if (config) ballParent->Show(config->PlayerBallUITemplate(data->unlockTarget), ballFrame);
        // Marked as soon as it is offered, so declining leaves the ball marked as new; GrantOffer
        // removes the mark.
        MarkNewBall(*data, data->unlockTarget);
    }
    AdCalls::HideBanner();
    AdCalls::ShowMRECs();
    // The flag pairs each assign with one release: opening twice without a close takes the camera
    // once, and closing without it releases nothing.
    if (!assignedCam_) AssignModelCamera(canvas);
    assignedCam_ = true;
    PopIn(panel);
    lightTween_ = SpinForever(lightTrans, 5.f);
}

void CanvasPopup::OnUpdate() {
    if (ballParent) ballParent->Follow();
}

void CanvasPopup::OnCloseCanvas() {
    UICanvas::OnCloseCanvas();
    StopRoutine(pending_);
    pending_ = {};
    if (ballParent) ballParent->Hide();
    lightTween_.Kill();
    AdCalls::ReShowBanner();
    if (assignedCam_) ReleaseModelCamera();
    assignedCam_ = false;
    ClearEndScreenPopup();
}

void CanvasPopup::OnClickNoThanksButton() {
    Sound(SoundType::StoreClick);
    Close();
}

void CanvasPopup::OnClickKeepItButton() {
    Sound(SoundType::NewItemUnlock);
    const GameData* data = Record();
    // The target is copied before the ad starts, so the reward is the ball that was offered even
    // if unlockTarget changes while the ad plays. The callback fetches the record again, saves
    // only after a successful grant, then has the player, if there is one, reset its model.
    const BallId target = data ? data->unlockTarget : BallId::DefaultBall;
    AdCalls::ShowRewardedAd("Pop up Offer", [target] {
        GameData* d = Record();
        if (!d || !GrantOffer(*d, target)) return;
        SaveNow();
        if (PlayerCon* player = PlayerCon::Ins()) player->ResetModel();
    });
    // The end screen goes on while the ad plays.
    Close();
}

UICanvas* CanvasPopup::Template() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("CanvasPopup", kPopupOrder + 5);
    auto* screen = canvas->Owner()->AddComponent<CanvasPopup>();
    screen->canvas = canvas;
    const Popup popup = MakePopup(canvas, Vec2(880.f, 1120.f), Vec2(0.f, 150.f));
    popup.panel->color = kPopupPanel;
    screen->panel = popup.panel->GetTransform();
    Title(popup.panel, "NEW BALL!", -100.f, 100.f)->color = pf::ui::kGold;
    pf::Transform* light = LightRays(popup.panel, 600.f, Vec4(1.f, 0.95f, 0.6f, 0.22f));
    PlaceCentre(light->Owner()->GetComponent<pf::RectTransform>(), Vec2(0.5f, 1.f), Vec2(0.f, -500.f), Vec2(600.f));
    screen->lightTrans = light;
    screen->ballImage = Icon(popup.panel, "BallIcon", Vec2(120.f));
    screen->ballImage.tile->Rect()->Place(Vec2(0.f, 1.f), Vec2(40.f, -40.f), Vec2(120.f));
    pf::GameObject* frame = pf::ui::MakeObject("BallFrame", popup.panel);
    screen->ballFrame = frame->GetComponent<pf::RectTransform>();
    PlaceCentre(screen->ballFrame, Vec2(0.5f, 1.f), Vec2(0.f, -500.f), Vec2(380.f));

    pf::Button* keep = AdButton(popup.panel, "KEEP IT", Vec2(560.f, 170.f));
    keep->Owner()->SetName("KeepIt");
    keep->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 230.f), Vec2(560.f, 170.f));
    Bind(keep, screen, &CanvasPopup::OnClickKeepItButton);
    screen->keepItButton = keep->Owner();

    pf::Button* skip = FlatButton(popup.panel, "No thanks", Vec2(420.f, 110.f));
    skip->Owner()->SetName("NoThanks");
    skip->Rect()->Place(Vec2(0.5f, 0.f), Vec2(0.f, 70.f), Vec2(420.f, 110.f));
    Bind(skip, screen, &CanvasPopup::OnClickNoThanksButton);
    screen->nothanksButton = skip->Owner();
    return screen;
}
