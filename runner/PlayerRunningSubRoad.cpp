// The running state on sub-roads: the ball (and a little later the rider) leaves the main path
// for the sub-road's own path, while the carrier hurries on and waits at the sub-road's end.
// A raised road's path climbs 10 units onto a deck; when the ball rejoins the carrier its height
// control rises by those 10, so it rides the deck above the carrier until an end-of-sub-road
// marker drops it (BallHeightOffset 10 until then).
#include "runner/PlayerRunningState.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "runner/Human.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "shell/CameraCon.h"
#include "shell/GameManagerHost.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

// The carrier and the rider's holder run at this multiple of their normal rate until each passes
// the sub-road's end, where its scale goes to 0.
constexpr float kHurry = 1.52f;           // carrier and rider holder run ahead to the sub-road's end
constexpr float kHalfRoadSide = 1.2f;
constexpr float kHalfRoadSpeed = 20.f;
constexpr float kRaisedHeight = 10.f;
constexpr float kRiderSideOffset = 1.8f;  // the rider keeps to the side nearer the main road
constexpr int kSubRoadResolution = 10;

enum Watcher { kCarrierAtEnd = 0, kRiderAtEnd = 1, kBallAtEntrance = 2, kRiderAtEntrance = 3, kRiderLag = 4 };

// A node has passed a marker once it stands in front of the marker's forward axis.
bool Passed(const pf::Transform* node, const pf::Transform* marker) {
    // Only the offset along the forward axis counts, so distance to the side or in height doesn't
    // matter on a level marker. A node exactly level with the marker gives 0 and has not passed
    // yet.
    return glm::dot(marker->Forward(), node->Position() - marker->Position()) > 0.f;
}

// Without a camera this gives the origin, which goes unused because PlaceCameraOffset returns
// early in the same case.
pf::Vec3 CameraPosition() {
    const CameraCon* cam = CameraCon::Ins();
    if (!cam) return pf::Vec3(0.f);
    return (cam->transform ? cam->transform : cam->GetTransform())->Position();
}

// The speed is in units per second, so a longer road takes longer: 60 units at speed 20 take 3
// seconds at normal time scale. Both callers drop the returned handle, so a change of the run
// multiplier doesn't reach this tween.
pf::TweenHandle FollowRoute(pf::Transform* frame, const SubPathRoute& route, float speed) {
    return pf::Tween::Path(frame, route.path, speed, pf::PathType::CubicBezier, kSubRoadResolution)
        .SetSpeedBased()
        .SetEase(pf::Ease::Linear)
        .SetLookAhead(0.01f, true);
}

}  // namespace

// Speeds up the carrier and the rider's holder, then starts four watchers that each wait for one
// node to pass one marker. The entrance watchers move the ball and the rider onto the road's path,
// the end watchers hold the carrier and the holder there. If a marker or the holder is missing,
// the run goes on unchanged.
void PlayerRunningState::EnterSubRoadHanle(const SubPathRoute& subPath) {
    PlayerCon* player = player_ ? player_ : PlayerCon::Ins();
    if (!player || !subPath.transform || !subPath.endPoint || !player->humanHolder) return;
    player_ = player;
    // Must come before the new watchers start: their handles overwrite the old ones, which could
    // then no longer be stopped from here.
    StopWatchers();
    pf::Behaviour* host = GameManagerHost();
    if (!host) host = player;
    // Kept because a routine is stopped through the behaviour that started it.
    watcherHost_ = host;

    // The watchers and the tween callbacks outlive this call, so they share a copy of the route
    // instead of holding the caller's reference.
    const auto route = std::make_shared<const SubPathRoute>(subPath);
    const pf::Ref<PlayerCon> ref(player);
    SetRunMultiplier(kHurry, false);
    SetRiderMultiplier(kHurry);
    for (int which : {kCarrierAtEnd, kRiderAtEnd, kBallAtEntrance, kRiderAtEntrance})
        watchers_[which] = host->StartRoutine(PassWatcher(ref, route, which));
}

pf::Routine PlayerRunningState::PassWatcher(pf::Ref<PlayerCon> player, std::shared_ptr<const SubPathRoute> route,
                                            int which) {
    // The state belongs to the controller and the markers to the map: check both are still there.
    const pf::Ref<pf::GameObject> entrance(route->transform->Owner());
    // The route holds raw pointers, so these two refs are what shows that the map's objects are
    // gone.
    const pf::Ref<pf::GameObject> end(route->endPoint->Owner());
    // The gap between carrier and holder as it stands before the wait. RiderReturn later uses it
    // to restore the same spacing.
    const float lag = glm::distance(player->transform->Position(), player->humanHolder->Position());
    auto passed = [player, entrance, end, route, which] {
        // A vanished object ends the wait instead of leaving the routine polling dead pointers;
        // the check after the wait then leaves without acting.
        if (!player || !entrance || !end) return true;
        switch (which) {
        case kCarrierAtEnd: return Passed(player->transform, route->endPoint);
        case kRiderAtEnd: return Passed(player->humanHolder, route->endPoint);
        case kBallAtEntrance: return Passed(player->playerBall->transform, route->transform);
        default: return Passed(player->humanHolder, route->transform);
        }
    };
    co_await pf::WaitUntil(std::move(passed));
    if (!player || !entrance || !end) co_return;
    switch (which) {
    // A scale of 0 holds the tween where it is without ending it, so BallReturn can set it going
    // again with 1.
    case kCarrierAtEnd: curRunningTween.SetTimeScale(0.f); break;
    case kRiderAtEnd: SetRiderMultiplier(0.f); break;
    case kBallAtEntrance: BallSwitchOver(*player, route); break;
    default: RiderSwitchOver(*player, route, lag); break;
    }
}

void PlayerRunningState::CameraFollows(pf::Transform* node) {
    CameraCon* cam = CameraCon::Ins();
    if (!cam || !node) return;
    cam->PlayerTrans = node;
    pf::Transform* rig = cam->transform ? cam->transform : cam->GetTransform();
    // The rig keeps its world pose when it changes parent, so the view doesn't jump. A camera that
    // isn't following only gets the new target.
    if (cam->isFollow) rig->SetParent(node, true);
}

// Keeps just the sideways part of the camera's place relative to the frame, leaving out height and
// distance along the road. For an unrotated, unscaled frame at x 10 and a camera at x 12, the
// local x is 2 and curFollowPos becomes (2, 0, 0).
void PlayerRunningState::PlaceCameraOffset(const pf::Transform* frame, const pf::Vec3& cameraPosition) const {
    CameraCon* cam = CameraCon::Ins();
    if (!cam) return;
    const pf::Quat yaw = pf::EulerToQuat({0.f, frame->Euler().y, 0.f});
    const pf::Vec3 turned = yaw * frame->InverseTransformPoint(cameraPosition);
    const pf::Vec3 right = frame->Right();
    cam->curFollowPos = right * glm::dot(turned, right);
}

// Detaches the ball's frame from the carrier, sets it at the entrance while the ball keeps its
// world position, and sends it along the route. The end of that tween calls BallReturn.
void PlayerRunningState::BallSwitchOver(PlayerCon& player, std::shared_ptr<const SubPathRoute> route) {
    pf::Transform* frame = player.ballSubpathRoot;
    pf::Transform* ball = player.playerBall->transform;
    if (route->IsHalfPath) {
        maxSideMove = kHalfRoadSide;
        // Has to be set before FollowRoute below reads it. A raised road keeps the speed already
        // in force.
        moveForwardSpeed = kHalfRoadSpeed;
        ConvertMoveSideWayOnSubRoad(*route);
    } else {
        BallHeightOffset = kRaisedHeight;
    }
    if (CameraCon* cam = CameraCon::Ins()) cam->SettleCamFollowSpeed();

    frame->SetParent(nullptr, true);
    // Both positions are read before the frame jumps to the entrance, so the ball can be put back
    // where it was and the camera offset measured from where the camera stood.
    const pf::Vec3 ballAt = ball->Position();
    const pf::Vec3 cameraAt = CameraPosition();
    // On a raised road the ball rides the sub-road's own path up onto the deck; its height
    // control stays where it is and takes the deck's height only when the ball rejoins the carrier.
    frame->SetPosition(route->transform->Position());
    ball->SetPosition(ballAt);
    PlaceCameraOffset(frame, cameraAt);
    CameraFollows(frame);
    onHeightControllBallFollowTrans = frame;

    const pf::Ref<PlayerCon> ref(&player);
    // The controller owns this state, so a live ref also means that the captured this is still
    // valid when the tween ends.
    FollowRoute(frame, *route, moveForwardSpeed).OnComplete([this, ref, route] {
        if (PlayerCon* p = ref.Get()) BallReturn(*p, *route);
    });
}

// Puts the ball's frame back on the carrier and undoes the side range and speed of a level side
// road. The rider's holder is not restarted here; RiderLagWatcher does that.
void PlayerRunningState::BallReturn(PlayerCon& player, const SubPathRoute& route) {
    pf::Transform* frame = player.ballSubpathRoot;
    pf::Transform* ball = player.playerBall->transform;
    // The carrier may be held at 0 or still hurrying at 1.52; either way it goes on at normal pace
    // from here.
    curRunningTween.SetTimeScale(1.f);
    lastMultiplier_ = 1.f;
    onHeightControllBallFollowTrans = player.transform;
    if (route.IsHalfPath) {
        maxSideMove = kSideRange;
        moveForwardSpeed = kRunSpeed;
        ConvertMoveSideWayOutSubRoad(route);
    } else {
        BallHeightOffset = kRaisedHeight;
    }

    frame->SetParent(player.transform, true);
    const pf::Vec3 cameraAt = CameraPosition();
    // Read before the frame snaps to the carrier's origin, which would otherwise carry the ball
    // along.
    const pf::Vec3 ballAt = ball->Position();
    frame->SetLocalPosition(pf::Vec3(0.f));
    frame->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    if (!route.IsHalfPath && player.ballHeightControl) {
        pf::Vec3 p = player.ballHeightControl->LocalPosition();
        // The ball's own local height is set to 0 below, so this node has to carry the deck's
        // height.
        p.y += kRaisedHeight;
        player.ballHeightControl->SetLocalPosition(p);
        AlignUprightFrames(player);
    }
    ball->SetPosition(ballAt);
    // With the world position restored first, local x is the ball's true sideways offset in the
    // carrier's frame. Height and the gap along the road are dropped: (1.1, 0.2, -0.4) becomes
    // (1.1, 0, 0).
    ball->SetLocalPosition({ball->LocalPosition().x, 0.f, 0.f});
    ball->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    // Riding a raised deck above the carrier, the camera keeps to the ball's height until the drop.
    CameraFollows(route.IsHalfPath ? player.transform : player.ballHeightControl);
    PlaceCameraOffset(player.transform, cameraAt);

    // A ball back before the carrier reached the sub-road's end lets the carrier go on at once.
    if (pf::Behaviour* host = watcherHost_.Get())
        for (int which : {kCarrierAtEnd, kRiderAtEnd, kBallAtEntrance, kRiderAtEntrance}) {
            // Left running, the carrier's end watcher would set the run tween back to 0 after the
            // ball has returned. The lag watcher is not in this list, as it belongs to the rider's
            // return.
            if (watchers_[which].IsRunning()) host->StopRoutine(watchers_[which]);
            watchers_[which] = {};
        }
}

// The rider's counterpart of BallSwitchOver. With no rider present the frame still runs the route,
// so RiderReturn is still reached and the holder gets its pace back.
void PlayerRunningState::RiderSwitchOver(PlayerCon& player, std::shared_ptr<const SubPathRoute> route, float lag) {
    Human* rider = player.human.Get();
    pf::Transform* frame = player.humanSubpathRoot;
    if (!frame) return;
    humanFollowOffset = 0.f;
    // Remembered once, while the frame is still attached, because the next line clears its parent.
    if (!humanSubpathParent_) humanSubpathParent_ = frame->Parent();
    frame->SetParent(nullptr, true);
    const pf::Vec3 riderAt = rider ? rider->transform->Position() : pf::Vec3(0.f);
    if (!route->IsHalfPath) HumanHeightOffset = kRaisedHeight;
    frame->SetPosition(route->transform->Position());
    if (rider) rider->transform->SetPosition(riderAt);
    onHeightCOntrollHumanFollowTrans = frame;

    const pf::Ref<PlayerCon> ref(&player);
    FollowRoute(frame, *route, moveForwardSpeed).OnComplete([this, ref, route, lag] {
        if (PlayerCon* p = ref.Get()) RiderReturn(*p, *route, lag);
    });
}

void PlayerRunningState::RiderReturn(PlayerCon& player, const SubPathRoute& route, float lag) {
    // The holder doesn't start at once: it waits until the carrier has regained its earlier lead.
    if (pf::Behaviour* host = watcherHost_.Get())
        watchers_[kRiderLag] = host->StartRoutine(RiderLagWatcher(pf::Ref<PlayerCon>(&player), lag));
    onHeightCOntrollHumanFollowTrans = player.humanHolder;
    if (!route.IsHalfPath) HumanHeightOffset = kRaisedHeight;
    humanFollowOffset = 0.f;

    pf::Transform* frame = player.humanSubpathRoot;
    Human* rider = player.human.Get();
    // Falls back to the holder when the frame had no parent at the first switch.
    frame->SetParent(humanSubpathParent_ ? humanSubpathParent_ : player.humanHolder, true);
    const pf::Vec3 riderAt = rider ? rider->transform->Position() : pf::Vec3(0.f);
    frame->SetLocalPosition(pf::Vec3(0.f));
    frame->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    if (!route.IsHalfPath && player.humanHeightControl) {
        pf::Vec3 p = player.humanHeightControl->LocalPosition();
        p.y += kRaisedHeight;
        player.humanHeightControl->SetLocalPosition(p);
        AlignUprightFrames(player);
    }
    if (rider) {
        rider->transform->SetPosition(riderAt);
        // As with the ball, only the sideways offset survives the return.
        rider->transform->SetLocalPosition({rider->transform->LocalPosition().x, 0.f, 0.f});
        rider->transform->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    }
}

// With a lag of 4 and a present gap of 1, the holder keeps its current rate until the carrier is 4
// units away, then goes to 1. A vanished controller also ends the wait.
pf::Routine PlayerRunningState::RiderLagWatcher(pf::Ref<PlayerCon> player, float lag) {
    auto lagged = [player, lag] {
        return !player || glm::distance(player->transform->Position(), player->humanHolder->Position()) >= lag;
    };
    co_await pf::WaitUntil(std::move(lagged));
    if (player) SetRiderMultiplier(1.f);
}

void PlayerRunningState::StopWatchers() {
    if (pf::Behaviour* host = watcherHost_.Get())
        for (pf::RoutineHandle& watcher : watchers_)
            if (watcher.IsRunning()) host->StopRoutine(watcher);
    // The handles are cleared even when the host is gone, so none of them outlives its routine.
    for (pf::RoutineHandle& watcher : watchers_) watcher = {};
}

void PlayerRunningState::ConvertMoveSideWayOnSubRoad(const SubPathRoute& subPath) {
    const PlayerCon* player = player_;
    if (!player || !subPath.transform) return;
    const pf::Vec3 r = subPath.transform->Right();
    const pf::Vec3 entrance = subPath.transform->Position();
    const float across = glm::dot(player->playerBall->transform->Position() - entrance, r);
    // Target and current position get the same value, so the ball doesn't slide towards a target
    // measured on the main road. A ball 0.8 left of the entrance gives -0.8 for both.
    targetSidePos = curSidePos = (across > 0.f ? 1.f : -1.f) * std::abs(across);
    // A carrier to the right of the entrance gives -1.8, otherwise 1.8. RiderSwitchOver sets it
    // back to 0.
    humanFollowOffset = glm::dot(player->transform->Position() - entrance, r) > 0.f ? -kRiderSideOffset : kRiderSideOffset;
}

void PlayerRunningState::ConvertMoveSideWayOutSubRoad(const SubPathRoute& subPath) {
    const PlayerCon* player = player_;
    if (!player || !subPath.transform || !subPath.endPoint) return;
    const pf::Vec3 c = player->transform->Right();
    const pf::Vec3 carrier = player->transform->Position();
    const float m = std::abs(glm::dot(player->playerBall->transform->Position() - carrier, c));
    // The sign comes from the side on which the road's end lies, the size from the ball's distance
    // to the carrier. With the end to the carrier's right and the ball 0.7 away, both positions
    // become 0.7.
    const float s = glm::dot(carrier - subPath.endPoint->Position(), c) > 0.f ? -1.f : 1.f;
    targetSidePos = curSidePos = s * m;
    const pf::Vec3 r = subPath.transform->Right();
    // The signs are the reverse of those used on entering the sub-road.
    humanFollowOffset =
        glm::dot(carrier - subPath.transform->Position(), r) > 0.f ? kRiderSideOffset : -kRiderSideOffset;
}
