/*
 * Assembles the Towerun scene in code. BuildLevelSide connects the level storage and makes the
 * light, sky, level manager and finish platform; BuildPlayerSide extends the common player rig
 * with Towerun's states, the stack, its sensor, effects and the cameras. InstallLevelHook lets the
 * game spawn a level through GameHooks. The parts are wired by raw pointers, such as the camera's
 * to a target under the rider, so they must live together.
 */
#include "towerun/TowerunRig.h"

#include "data/AssetHolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "runner/BallDisplayUI.h"
#include "runner/PieceMaterials.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerRig.h"
#include "runner/TrackLook.h"
#include "shell/GameHooks.h"
#include "shell/ShellRig.h"
#include "towerun/CameraManager.h"
#include "towerun/LevelManagerTowerun.h"
#include "towerun/StackBall.h"
#include "towerun/Towerun.h"
#include "towerun/TowerunBonusState.h"
#include "towerun/TowerunContent.h"
#include "towerun/TowerunFollowCamera.h"
#include "towerun/TowerunIdleState.h"
#include "towerun/TowerunRunningState.h"
#include "towerun/TowerunSensor.h"
#include "towerun/levels/TowerunGeometry.h"

namespace TowerunRig {
namespace {

using namespace TowerunGeometry;
using PieceLook::Part;

// Radius and centre distance are equal, so the disc's near edge touches End's origin: it reaches
// from 7 - 7 = 0 to 7 + 7 = 14 ahead.
constexpr float kFinishRadius = 7.f;
constexpr float kFinishCentreAhead = 7.f;

// Towerun's own sky: a warm evening over the candy-coloured road.
BackgroundTheme Theme() {
    BackgroundTheme t;
    t.skyTop = {0.42f, 0.45f, 0.92f};
    t.skyHorizon = {1.f, 0.78f, 0.62f};
    t.skyBottom = {0.95f, 0.66f, 0.6f};
    t.fogColor = {1.f, 0.8f, 0.68f};
    t.fogStart = 50.f;
    t.fogEnd = 170.f;
    t.ambient = {0.6f, 0.52f, 0.58f};
    t.lightColor = {1.f, 0.92f, 0.84f};
    t.lightEuler = {48.f, -35.f, 0.f};
    return t;
}

// A one-shot effect: with no emission rate, loop or play on awake, it shows nothing until it is
// played, then sends out `count` particles at once. Speeds run from half of `speed` to the whole,
// 7 to 14 for a firework.
pf::ParticleSystem* Burst(const char* name, pf::Transform* parent, const pf::Vec3& at, const pf::Vec4& a, const pf::Vec4& b,
                          int count, float speed) {
    pf::GameObject* go = pf::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(at);
    go->GetTransform()->SetLocalEuler({-90.f, 0.f, 0.f});
    auto* ps = go->AddComponent<pf::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->emissionRate = 0.f;
    ps->burstCount = count;
    ps->lifetime = {0.5f, 1.f};
    ps->startSpeed = {speed * 0.5f, speed};
    ps->startSize = {0.2f, 0.45f};
    ps->startColorA = a;
    ps->startColorB = b;
    ps->coneAngle = 60.f;
    ps->shapeRadius = 0.4f;
    ps->additive = true;
    return ps;
}

void BuildFinish(LevelManagerTowerun& levels) {
    pf::GameObject* end = pf::GameObject::Create("End", levels.GetTransform());
    levels.endTransform = end->GetTransform();
    pf::GameObject* platform = pf::GameObject::Create("Platform", end->GetTransform());
    platform->GetTransform()->SetLocalPosition({0.f, 0.f, kFinishCentreAhead});
    Part(platform->GetTransform(), "Disc", PieceLook::Cylinder(), PieceLook::Solid(PieceLook::kGold, 0.15f), {0.f, -0.15f, 0.f},
         {2.f * kFinishRadius, 0.3f, 2.f * kFinishRadius});
    // 0.5 larger in radius and 0.05 lower than the disc, so it shows as a rim and its top doesn't
    // flicker against the disc's.
    Part(platform->GetTransform(), "Ring", PieceLook::Cylinder(), PieceLook::Solid(PieceLook::kHazardWhite), {0.f, -0.2f, 0.f},
         {2.f * kFinishRadius + 1.f, 0.3f, 2.f * kFinishRadius + 1.f});
    levels.endCenterPoint = platform->GetTransform();
    // About 7.8 from the platform's centre (6 sideways, 5 along), just outside the ring's radius
    // of 7.5, so the posts leave the disc free.
    const pf::Vec3 corners[4] = {{-6.f, 0.f, 2.f}, {6.f, 0.f, 2.f}, {-6.f, 0.f, 12.f}, {6.f, 0.f, 12.f}};
    const pf::Vec4 colours[4] = {{1.f, 0.3f, 0.4f, 1.f}, {0.3f, 0.7f, 1.f, 1.f}, {1.f, 0.85f, 0.2f, 1.f}, {0.5f, 1.f, 0.5f, 1.f}};
    for (int i = 0; i < 4; ++i) {
        Part(end->GetTransform(), "Post", PieceLook::Cylinder(), PieceLook::Striped(), corners[i] + pf::Vec3(0.f, 1.5f, 0.f),
             {0.4f, 3.f, 0.4f});
        levels.fireworkFXArray.push_back(
            Burst("Firework", end->GetTransform(), corners[i] + pf::Vec3(0.f, 3.f, 0.f), colours[i], pf::Vec4(1.f), 60, 14.f));
    }
}

}  // namespace

void BuildLevelSide(TowerunContent& content) {
    AssetHolder* holder = AssetHolder::Ins();
    // A storage that is already set is kept. The holder gets a pointer into `content`, so
    // `content` must outlive its use.
    if (holder && !holder->levelStorageTowerun) holder->levelStorageTowerun = &content.levelStorage;
    pf::BuildScope build;
    // Made before ApplyTheme, since the theme carries the light's colour and angle; an existing
    // main light is kept.
    if (!pf::Light::Main()) pf::GameObject::Create("Directional Light")->AddComponent<pf::Light>();
    ApplyTheme(Theme());
    auto* levels = pf::GameObject::Create("LevelManagerTowerun")->AddComponent<LevelManagerTowerun>();
    BuildFinish(*levels);
}

PlayerCon* BuildPlayerSide() {
    pf::BuildScope build;
    PlayerCon* player = CreatePlayerRig();
    player->idleStateTowerun = std::make_unique<TowerunIdleState>();
    player->runningStateTowerun = std::make_unique<TowerunRunningState>();
    player->bonusStateTowerun = std::make_unique<TowerunBonusState>();
    PlayerBalls* ball = player->playerBall;
    if (ball && ball->ballDisplayUI) ball->ballDisplayUI->Owner()->SetActive(false);  // the stack is the score here

    // The rider rides under the ball node, so steering moves it sideways.
    pf::Transform* root = player->towerunTransform;
    root->SetParent(ball->GetTransform(), false);
    root->SetLocalPosition(pf::Vec3(0.f));
    auto* rider = root->Owner()->AddComponent<Towerun>();
    rider->cachedTransform = root;

    // The run starts with a stack of one: the ball is created as already collected and entered in
    // the list by hand.
    StackBall* first = StackBall::Create(root, /*collected=*/true);
    rider->stackBallList.push_back(first);

    pf::GameObject* sensor = pf::GameObject::Create("Sensor", root);
    auto* body = sensor->AddComponent<pf::Rigidbody>();
    // Kinematic and without gravity, because the sensor must move with the rider's transform and
    // not fall on its own.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    // The box reaches from 0 to 0.6 above the sensor's origin, so a sensor raised by 1 clears
    // floor contacts that end at 0.9.
    auto* box = sensor->AddComponent<pf::BoxCollider>(pf::Vec3(2.f * kSensorHalfWidth, 0.6f, 1.f));
    box->SetTrigger(true);
    box->SetCenter({0.f, 0.3f, 0.f});
    sensor->AddComponent<TowerunSensor>()->towerun = rider;
    rider->sensorTransform = sensor->GetTransform();

    pf::GameObject* target = pf::GameObject::Create("CameraTarget", root);
    // Half a pitch up is the middle of the one starting ball.
    target->GetTransform()->SetLocalPosition({0.f, 0.5f * kPitch, 0.f});
    rider->cameraTarget = target->GetTransform();

    pf::GameObject* trail = pf::GameObject::Create("Trail", root);
    trail->GetTransform()->SetLocalPosition({0.f, 0.05f, 0.f});
    auto* trailRenderer = trail->AddComponent<pf::TrailRenderer>();
    trailRenderer->time = 0.6f;
    trailRenderer->widthStart = 1.2f;
    trailRenderer->widthEnd = 0.f;
    rider->trailObj = trail;
    rider->trailRenderer = trailRenderer;
    for (int i = 0; i < 2; ++i) {
        rider->smokeFxes.push_back(Burst("Smoke", root, {0.f, 0.3f, 0.f}, pf::Vec4(1.f), pf::Vec4(0.85f, 0.85f, 0.9f, 1.f), 25, 4.f));
        rider->collectBallFxes.push_back(Burst("CollectBall", root, {0.f, 0.5f, 0.f}, pf::Vec4(1.f), pf::Vec4(1.f), 40, 8.f));
    }

    // Cameras: the follow camera behind and above the middle of the stack, and the model camera.
    pf::GameObject* managerObject = pf::GameObject::Create("CameraManager");
    pf::GameObject* mainObject = pf::GameObject::Create("Main Camera", managerObject->GetTransform());
    mainObject->SetTag("MainCamera");
    auto* cam = mainObject->AddComponent<pf::Camera>();
    cam->farClip = 400.f;
    // The two cameras split the layers: this one leaves out the screen model layer and the model
    // camera draws only that. If the layer were 3, the masks would be ~8 and 8.
    cam->cullingMask = ~(1u << kScreenModelLayer);
    auto* follow = mainObject->AddComponent<TowerunFollowCamera>();
    // Needed before the camera's OnStart, since Snap does nothing without a follow target.
    follow->follow = target->GetTransform();
    follow->camera = cam;
    pf::GameObject* modelObject = pf::GameObject::Create("Model Camera", managerObject->GetTransform());
    auto* modelCam = modelObject->AddComponent<pf::Camera>();
    modelCam->overlay = true;
    // Clearing depth only lets the model be drawn over the main picture without erasing it. The
    // camera starts disabled and has to be turned on to show a model.
    modelCam->clear = pf::CameraClear::DepthOnly;
    modelCam->cullingMask = 1u << kScreenModelLayer;
    modelCam->depth = 10;
    modelCam->enabled = false;
    auto* manager = managerObject->AddComponent<CameraManager>();
    manager->followVC = follow;
    manager->mainCam = cam;
    manager->modelCam = modelCam;
    return player;
}

void InstallLevelHook() {
    // The manager is looked up at each call, so the hook can be installed before the level side is
    // built and does nothing without a manager. Init runs before the level is spawned.
    GameHooks::initTowerunLevel = [] {
        LevelManagerTowerun* levels = LevelManagerTowerun::Instance.Get();
        if (!levels) return;
        levels->Init();
        levels->SpawnCurrentLevel();
    };
}

}  // namespace TowerunRig
