#include "shell/CameraCon.h"

#include "data/AssetHolder.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Euler angles come back in [0, 360); blends need the short way round.
float Signed(float degrees) {
    // fmod keeps the sign of its input, so both ends need folding: 350 becomes -10 and -190
    // becomes 170. The result lies above -180 and up to 180.
    float d = std::fmod(degrees, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

void CameraCon::OnCreate() {
    SingleTons::OnCreate();
    if (!IsRegistered()) return;  // a duplicate on its way out
    if (!transform) transform = GetTransform();
    if (const AssetHolder* holder = AssetHolder::Ins(); holder && holder->cameraPosSO)
        camPosSO = holder->cameraPosSO;
    else
        pf::Log::Error("CameraCon: the AssetHolder with the camera pose table must be registered first");
}

// The follow pose is the base the speed zooms scale and the follow blend settles into.
void CameraCon::OnStart() {
    const CameraPos* follow = GetCam(CameraPositionType::CamFollowPos);
    // Without a follow pose the root offsets stay zero, and the zooms then scale zero.
    if (!follow) return;
    followRotRootOffset = followRotOffset = follow->rot.x;
    rootFollowOffset = followOffset = follow->pos;
}

const CameraPos* CameraCon::GetCam(CameraPositionType type) const {
    if (!camPosSO) {
        pf::Log::Error("CameraCon: no camera pose table");
        return nullptr;
    }
    return camPosSO->Get(type);
}

// Stops the tweens that write the transform and leaves the rig where they had brought it. The
// blend, zoom and far clip tweens keep running, because they change other values.
void CameraCon::StopMoves() {
    moveTween_.Kill();
    rotateTween_.Kill();
    shakeTween_.Kill();
}

void CameraCon::SetCamImmediately(CameraPositionType type) {
    const CameraPos* pose = GetCam(type);
    if (!pose) return;
    // A move still running would overwrite the pose on its next step, so it has to stop before the
    // placement.
    StopMoves();
    camPos = pose;
    transform->SetLocalPosition(pose->pos);
    transform->SetLocalEuler(pose->rot);
}

// Keeps the address of the pose, so the caller must pass an entry of the table and not a
// temporary. The position comes separately because the zoom-in shifts it away from the pose's own.
void CameraCon::MoveTo(const CameraPos& pose, const pf::Vec3& localPos, pf::Ease easeMove, pf::Ease easeRotate) {
    StopMoves();
    camPos = &pose;
    moveTween_ = pf::Tween::LocalMove(transform, localPos, pose.timeSwitch).SetEase(easeMove);
    rotateTween_ = pf::Tween::LocalRotate(transform, pose.rot, pose.timeSwitch).SetEase(easeRotate);
}

void CameraCon::SetCam(CameraPositionType type, pf::Ease easeMove, pf::Ease easeRotate) {
    const CameraPos* pose = GetCam(type);
    if (!pose) return;
    // Only a detached rig goes back under the player; an existing parent is kept. This comes
    // before MoveTo because the pose is in the parent's local space.
    if (!transform->Parent() && PlayerTrans) transform->SetParent(PlayerTrans, true);
    MoveTo(*pose, pose->pos, easeMove, easeRotate);
}

void CameraCon::SetCam(CameraPositionType type, pf::Transform* parent, pf::Ease easeMove, pf::Ease easeRotate) {
    const CameraPos* pose = GetCam(type);
    if (!pose) return;
    transform->SetParent(parent, true);
    MoveTo(*pose, pose->pos, easeMove, easeRotate);
}

void CameraCon::SetCam() { transform->SetParent(nullptr, true); }

void CameraCon::SetCamZoomIn(pf::Ease easeMove, pf::Ease easeRotate) {
    const CameraPos* pose = GetCam(CameraPositionType::CamZoomInPos);
    if (!pose) return;
    if (!transform->Parent() && PlayerTrans) transform->SetParent(PlayerTrans, true);
    // Shifts the zoom-in pose sideways by 0.6 of the ball's local x: a ball at 2 moves the target
    // by 1.2 along the camera's right. Without a source the shift is zero.
    const float ballX = player.ballLocalX ? player.ballLocalX() : 0.f;
    const pf::Transform* parent = transform->Parent();
    // The tween works in local space, so the right axis is turned into the parent's frame; with no
    // parent the world axis already fits.
    const pf::Vec3 right = parent ? parent->InverseTransformDirection(transform->Right()) : transform->Right();
    MoveTo(*pose, pose->pos + right * (ballX * kZoomInSideShare), easeMove, easeRotate);
}

// Passing false still parents the rig and takes the sideways source, but leaves running moves
// alone. The source is copied here, so a later change of player.runningSideways counts only after
// another call.
void CameraCon::SetCamFollow(bool follow) {
    isFollow = follow;
    if (PlayerTrans) transform->SetParent(PlayerTrans, true);
    runningState = player.runningSideways;
    if (follow) StopMoves();  // the follow step owns the placement from now on
}

pf::Quat CameraCon::PlayerYaw() const {
    return PlayerTrans ? pf::EulerToQuat(pf::Vec3(0.f, PlayerTrans->Euler().y, 0.f)) : pf::Quat(1.f, 0.f, 0.f, 0.f);
}

// Eases the follow offsets from the camera's present placement to the root values, so following
// can begin without a jump. It does not set isFollow; the blend shows only while the late update
// runs the follow step.
void CameraCon::SetCamFollowOnStart(float duration) {
    const pf::Vec3 reference = player.ballHeightControlTop ? player.ballHeightControlTop()
                               : PlayerTrans              ? PlayerTrans->Position()
                                                          : pf::Vec3(0.f);
    // The follow step turns the offset by the player's yaw, so measure it in that frame.
    const pf::Vec3 d = glm::inverse(PlayerYaw()) * (transform->Position() - reference);
    // Both ends are signed so the pitch takes the short way: from 350 to 20 it blends -10 to 20, a
    // turn of 30 degrees instead of 330.
    const float pitch = Signed(transform->Euler().x);
    blendTween_.Kill();
    blendTween_ = pf::Tween::Float(0.f, 1.f, duration,
                                   [this, d, pitch](float x) {
                                       followOffset = d + (rootFollowOffset - d) * Clamp01(x);
                                       followRotOffset = pitch + (Signed(followRotRootOffset) - pitch) * x;
                                   })
                      .SetEase(pf::Ease::OutSine)
                      .SetTarget(Owner())
                      .OnComplete([this] {
                          // Ends on the stored root values themselves, so a root pitch kept as 350
                          // returns as 350 and not as the blend's -10.
                          followOffset = rootFollowOffset;
                          followRotOffset = followRotRootOffset;
                      });
}

// Lengthens the offset by 0.52 of the extra speed: a multiplier of 1.5 gives 1.26 times the root
// offset. It scales the root and not the current offset, so repeated calls do not add up.
void CameraCon::ZoomourOnSpeedUp(float multiplier) {
    followOffset = rootFollowOffset * ((multiplier - 1.f) * 0.52f + 1.f);
}

// Shortens the offset by 0.18 of the lost speed: a multiplier of 0.5 gives 0.91 times the root
// offset, and 0 gives 0.82.
void CameraCon::ZoomInOnSlowDown(float multiplier) {
    followOffset = rootFollowOffset * ((1.f - multiplier) * 0.82f + multiplier);
}

// Runs the multiplier back to 1 and picks the zoom for its side of 1. Both formulas give exactly
// the root offset at 1, so the change between them is seamless.
void CameraCon::ZoomToRoot(float multiplier) {
    zoomTween_.Kill();
    zoomTween_ = pf::Tween::Float(multiplier, 1.f, kZoomToRootSeconds, [this](float m) {
                     if (m < 1.f) ZoomInOnSlowDown(m);
                     else ZoomourOnSpeedUp(m);
                 }).SetTarget(Owner());
}

void CameraCon::CameraShake(float /*strength*/) {
    // The follow step would overwrite the shaken position in each late update. Following stays off
    // until it is set again.
    isFollow = false;
    shakeTween_.Kill(true);  // a shake still running settles first, so this one starts from rest
    StopMoves();
    shakeTween_ =
        pf::Tween::ShakePosition(transform, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
}

void CameraCon::OnLateUpdate() {
    if (!isFollow || !PlayerTrans) return;
    // Only the view reads the rig's pose back (the sub-road offset and the follow blend feed the
    // rig itself, the reward flight only the HUD): a run nobody watches leaves it where it is.
    if (pf::App::SkipsUnseenWork()) return;
    // The player's place first: the rig below it does not move it, and its rotation is kept from then on.
    const pf::Vec3 playerAt = PlayerTrans->Position();
    transform->SetEuler(pf::Vec3(followRotOffset, pf::QuatToYaw(transform->Rotation()), 0.f));
    const pf::Quat yaw = PlayerYaw();
    pf::Vec3 position = playerAt + yaw * followOffset;
    const float sideways = runningState ? runningState() : 0.f;
    targetFollowPos = (yaw * pf::Vec3(1.f, 0.f, 0.f)) * (sideways * followRatio);
    const float step = Clamp01(pf::Time().deltaTime * followSpeed);
    curFollowPos += (targetFollowPos - curFollowPos) * step;
    position += curFollowPos;
    transform->SetPosition(position);
}

void CameraCon::Reset() {
    curFollowPos = targetFollowPos = pf::Vec3(0.f);
    // The tween must stop before the far clip is set back, or it would carry on towards its old
    // distance.
    farClipTween_.Kill();
    if (cam) cam->farClip = kStartFarClip;
}

void CameraCon::SetCamFarRangeMax(float distance) {
    if (!cam) return;
    farClipTween_.Kill();
    // The callbacks hold this local copy, so assigning another camera to cam does not redirect a
    // tween already running.
    pf::Camera* c = cam;
    farClipTween_ = pf::Tween::To([c] { return c->farClip; }, [c](float v) { c->farClip = v; }, distance,
                                  kFarClipSeconds)
                        .SetTarget(Owner());
}

void CameraCon::AssignCam(pf::Canvas* canvas) {
    // The model camera draws over that screen's quads and under anything sorted above it.
    if (canvas && modelCam) modelCam->overlaySortOrder = canvas->SortOrder();
    // Counts screens so they can overlap: with two open, closing one leaves 1 and the model camera
    // stays on. Each AssignCam needs one matching DisableCam.
    ++count;
    ApplyCameraCount();
}

void CameraCon::DisableCam() {
    --count;
    ApplyCameraCount();
}

void CameraCon::ApplyCameraCount() {
    if (modelCam) modelCam->enabled = count > 0;
    if (cam) cam->enabled = count <= 0;
}

// The sky follows the level's theme through the render settings; the rig has nothing to change.
void CameraCon::ChangeBackground(bool /*isChangeFromData*/) {}

void CameraCon::SettleCamFollowSpeed() {}
