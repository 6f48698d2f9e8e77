/*
 * Assembles an enemy ball from code: a kinematic root, a pivot that is scaled, a node that rolls,
 * the sphere with its trigger, and a label beside the pivot. Keeping scale, roll and label on
 * separate nodes lets each change without disturbing the others. The finished parts are then
 * handed to the EnemyBalls component together with the level data.
 */
#include "runner/EnemyBallModel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "runner/AnimatorCalls.h"
#include "runner/BallDisplayUI.h"
#include "runner/EnemyBalls.h"
#include "runner/PieceContact.h"
#include "runner/PieceMaterials.h"

namespace {

using namespace PieceLook;

// The roll turns this node about the ball's centre.
constexpr const char* kRolledPath = "ModelPivot/Roll";
// Shared by the first material and both colour variants, so a colour change leaves the glow alone.
constexpr float kGlow = 0.12f;

}  // namespace

EnemyBalls* BuildEnemyBall(pf::Transform* parent, const EnemyBallData& data, const pf::Transform* pathFrame) {
    pf::BuildScope build;
    pf::GameObject* root = pf::GameObject::Create("EnemyBall", parent);
    root->GetTransform()->SetLocalPosition(data.position);
    auto* body = root->AddComponent<pf::Rigidbody>();
    // Physics forces must not move the ball; its position is set from code.
    body->SetKinematic(true);
    body->SetUseGravity(false);

    pf::GameObject* pivot = pf::GameObject::Create("ModelPivot", root->GetTransform());
    pf::GameObject* roll = pf::GameObject::Create("Roll", pivot->GetTransform());
    // Raised by the sphere's radius, so the pivot lies at the ball's lowest point and scaling
    // grows it upwards. At size 2 the centre is at 1 and the top at 2.
    roll->GetTransform()->SetLocalPosition({0.f, 0.5f, 0.f});
    pf::GameObject* sphere = Part(roll->GetTransform(), "Sphere", Sphere(), Solid(kGood, kGlow), pf::Vec3(0.f));
    sphere->SetTag(PieceContact::kEnemyBallTag);
    auto* collider = sphere->AddComponent<pf::SphereCollider>(0.5f);
    collider->SetTrigger(true);
    pf::Animator* animator = AnimatorCalls::AddBallAnimator(root, kRolledPath);

    pf::GameObject* label = pf::GameObject::Create("ScoreLabel", root->GetTransform());
    pf::GameObject* text = pf::GameObject::Create("Text", label->GetTransform());
    auto* words = text->AddComponent<pf::WorldText>(std::to_string(data.initScore));
    words->size = 0.9f;
    // Sits on the label node, so its default transform is the label's and height changes move only
    // the number.
    auto* display = label->AddComponent<BallDisplayUI>();
    display->levelText = words;
    display->LevelTextTrans = text->GetTransform();

    auto* ball = root->AddComponent<EnemyBalls>();
    // Left unset, this would fall back to the root, and resizing would scale the label too.
    ball->modelPivot = pivot->GetTransform();
    // Balls::OnCreate registers the ball by this collider, so it has to be set before that runs.
    ball->modelCollider = collider;
    ball->renderer = sphere->GetComponent<pf::MeshRenderer>();
    ball->anim = animator;
    ball->ballDisplayUI = display;
    ball->greenMat = Solid(kGood, kGlow);
    ball->redMat = Solid(kBad, kGlow);
    ball->initScore = data.initScore;
    ball->runSpeed = data.runSpeed;
    ball->cubeizerPointList = data.cubeizerPointList;
    ball->pathFrame = pathFrame;
    return ball;
}
