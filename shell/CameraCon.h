#pragma once
// The main scene's camera rig. It sits at one of the named poses, moves between them with tweens,
// or follows the player's ball during the run (sideways lag, speed zoom, crash shake). It also
// switches between the main camera and the model camera that draws 3D models inside screens.
// Needs the AssetHolder registered first: it copies the pose table when created.
#include "platform/render/Camera.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "base/Enums.h"
#include "base/SingleTons.h"

#include <functional>

struct CameraPos;
struct CameraPosSO;

namespace pf {
class Canvas;
}

// What the rig reads from the player controller, which fills it when it builds.
struct CameraPlayerLink {
    std::function<float()> runningSideways;         // the running state's current sideways position
    std::function<float()> ballLocalX;              // the ball's local x under the controller
    std::function<pf::Vec3()> ballHeightControlTop; // world point the follow blend measures from
};

class CameraCon : public SingleTons<CameraCon> {
public:
    static constexpr float kStartFarClip = 124.f;
    static constexpr float kFarClipSeconds = 1.25f;
    static constexpr float kZoomToRootSeconds = 0.62f;
    static constexpr float kShakeSeconds = 0.32f;
    static constexpr float kShakeStrength = 0.42f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90.f;
    static constexpr float kZoomInSideShare = 0.6f;

    pf::Transform* PlayerTrans = nullptr;  // the player controller: followed, and the usual parent
    pf::Transform* transform = nullptr;    // the rig (the main camera's parent); its own if unset
    pf::Camera* cam = nullptr;
    pf::Camera* modelCam = nullptr;
    const CameraPosSO* camPosSO = nullptr;  // from the asset holder when created
    CameraPlayerLink player;

    const CameraPos* camPos = nullptr;  // pose last moved to
    float followRotRootOffset = 0.f, followRotOffset = 0.f;
    pf::Vec3 rootFollowOffset{0.f}, followOffset{0.f};
    bool isFollow = false;
    std::function<float()> runningState;  // sideways position source, taken by SetCamFollow
    float followRatio = 0.42f;
    float followSpeed = 3.49f;
    pf::Vec3 targetFollowPos{0.f}, curFollowPos{0.f};
    int count = 0;  // open screens that show models

    // Poses.
    const CameraPos* GetCam(CameraPositionType type) const;
    void SetCamImmediately(CameraPositionType type);
    void SetCam(CameraPositionType type, pf::Ease easeMove, pf::Ease easeRotate);
    void SetCam(CameraPositionType type, pf::Transform* parent, pf::Ease easeMove, pf::Ease easeRotate);
    void SetCam();  // unparents the rig
    void SetCamZoomIn(pf::Ease easeMove, pf::Ease easeRotate);

    // Following.
    void SetCamFollow(bool follow);
    void SetCamFollowOnStart(float duration);
    void ZoomourOnSpeedUp(float multiplier);
    void ZoomInOnSlowDown(float multiplier);
    void ZoomToRoot(float multiplier);
    // Stops following; the argument does not change the shake.
    void CameraShake(float strength);

    // Far clip and cameras.
    void Reset();
    void SetCamFarRangeMax(float distance);
    void AssignCam(pf::Canvas* canvas);
    void DisableCam();
    void ChangeBackground(bool isChangeFromData);
    void SettleCamFollowSpeed();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void MoveTo(const CameraPos& pose, const pf::Vec3& localPos, pf::Ease easeMove, pf::Ease easeRotate);
    void StopMoves();
    void ApplyCameraCount();
    pf::Quat PlayerYaw() const;

    pf::TweenHandle moveTween_, rotateTween_, shakeTween_, zoomTween_, blendTween_, farClipTween_;
};
