#include "runner/PlayerRig.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorldText.h"
#include "runner/AnimatorCalls.h"
#include "runner/BallDisplayUI.h"
#include "runner/PieceContact.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerInput.h"

#include <memory>

namespace {

pf::Transform* Node(const char* name, pf::Transform* parent, const pf::Vec3& at = pf::Vec3(0.f)) {
    pf::GameObject* go = pf::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(at);
    return go->GetTransform();
}

// The skin model sits in BallHolder; the roll turns that holder about the ball's centre.
constexpr const char* kRolledPath = "ModelPivot/BallHolder";

pf::ParticleSystem* Particles(const char* name, pf::Transform* parent, const pf::Vec4& color) {
    pf::GameObject* go = pf::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalEuler({-90.f, 0.f, 0.f});  // sprays backwards, along the trail
    auto* ps = go->AddComponent<pf::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = true;
    ps->emissionRate = 40.f;
    ps->lifetime = {0.25f, 0.45f};
    ps->startSpeed = {3.f, 5.f};
    ps->startSize = {0.12f, 0.22f};
    ps->startColorA = color;
    ps->startColorB = pf::Vec4(1.f);
    ps->coneAngle = 18.f;
    ps->shapeRadius = 0.4f;
    ps->additive = true;
    return ps;
}

}  // namespace

PlayerCon* CreatePlayerRig(pf::Transform* parent, const PlayerRigSettings& settings) {
    pf::BuildScope build;

    pf::GameObject* root = pf::GameObject::Create("Player", parent);
    root->AddComponent<PlayerInput>();
    PlayerCon* player = root->AddComponent<PlayerCon>();
    pf::Transform* carrier = root->GetTransform();
    player->rootObject = root;
    player->transform = carrier;

    // Ball side.
    player->ballSubpathRoot = Node("BallSubpathRoot", carrier);
    player->ballHeightControlRoot = Node("BallHeightControlRoot", player->ballSubpathRoot);
    player->ballHeightControlTop = Node("BallHeightControlTop", player->ballHeightControlRoot);
    player->ballHeightControl = Node("BallHeightControl", player->ballHeightControlTop);

    pf::GameObject* ballObject = pf::GameObject::Create("PlayerBall", player->ballHeightControl);
    auto* body = ballObject->AddComponent<pf::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    pf::Animator* animator = AnimatorCalls::AddBallAnimator(ballObject, kRolledPath);
    PlayerBalls* ball = ballObject->AddComponent<PlayerBalls>();
    pf::Transform* ballNode = ballObject->GetTransform();
    ball->rigidbody = body;
    ball->anim = animator;
    ball->modelPivot = Node("ModelPivot", ballNode);
    // The model's centre half a size up: the ball rests on the road whatever its size.
    player->ballHolder = Node("BallHolder", ball->modelPivot, {0.f, 0.5f, 0.f});
    player->trailHolder = Node("TrailHolder", ballNode, {0.f, 0.1f, 0.f});
    player->powerUpEffectTrans = Node("PowerUpEffect", ballNode, {0.f, 0.6f, 0.f});
    ball->boosterPart = Particles("BoosterPart", player->powerUpEffectTrans, {1.f, 0.55f, 0.1f, 1.f});
    ball->speedupPart = Particles("SpeedupPart", ballNode, {0.5f, 0.85f, 1.f, 1.f});

    pf::GameObject* label = pf::GameObject::Create("ScoreLabel", ballNode);
    pf::GameObject* text = pf::GameObject::Create("Text", label->GetTransform());
    auto* words = text->AddComponent<pf::WorldText>("1");
    words->size = 0.9f;
    auto* display = label->AddComponent<BallDisplayUI>();
    display->rootOffset = 2.9f;  // clear of the rider riding on top of the ball
    display->levelText = words;
    display->LevelTextTrans = text->GetTransform();
    ball->ballDisplayUI = display;
    player->playerBall = ball;

    // The trigger that wakes enemy balls ahead; it has its own body so it never speaks for the ball.
    pf::GameObject* wake = pf::GameObject::Create("TriggerEnemy", carrier);
    wake->SetTag("Trigger Enemy");
    auto* wakeBody = wake->AddComponent<pf::Rigidbody>();
    wakeBody->SetKinematic(true);
    wakeBody->SetUseGravity(false);
    auto* wakeBox = wake->AddComponent<pf::BoxCollider>(pf::Vec3(settings.enemyWakeWidth, 8.f, settings.enemyWakeDistance));
    wakeBox->SetTrigger(true);
    // Only enemy balls listen for it: the pieces it sweeps over each step need not hear of it.
    wakeBox->SetMeetsOnlyTag(PieceContact::kEnemyBallTag);
    wakeBox->SetCenter({0.f, 2.f, settings.enemyWakeDistance * 0.5f});
    wake->SetActive(false);
    player->triggerEnemy = wake;

    // Rider side: the holder runs the same path a lag behind; the frame above it stands that lag
    // forward again, so on the road the rider rides on top of the ball.
    pf::Transform* riderHolder = Node("HumanHolder", parent, carrier->LocalPosition() + pf::Vec3(0.f, 0.f, -settings.riderLag));
    player->humanHolder = riderHolder;
    pf::Transform* seat = Node("HumanSeat", riderHolder, {0.f, 0.f, settings.riderLag});
    player->humanSubpathRoot = Node("HumanSubpathRoot", seat);
    player->humanHeightControlRoot = Node("HumanHeightControlRoot", player->humanSubpathRoot);
    player->humanHeightControlTop = Node("HumanHeightControlTop", player->humanHeightControlRoot);
    player->humanHeightControl = Node("HumanHeightControl", player->humanHeightControlTop);
    player->humanModelHolder = Node("HumanModelHolder", player->humanHeightControl, {0.f, Balls::kMinSize, 0.f});
    player->humanSubHolder = Node("HumanSubHolder", carrier, {-2.4f, 0.f, -1.5f});

    pf::Transform* towerun = Node("TowerunRoot", carrier);
    towerun->Owner()->SetActive(false);
    player->towerunTransform = towerun;
    return player;
}
