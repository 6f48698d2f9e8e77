/*
 * Builds the visible objects and trigger volumes of the two kinds of gate from their map records.
 * Both builders create a root under the given parent, pose it from the record, hang the parts
 * beneath it in the root's own space, and return pointers to what gate behaviours need later. The
 * arithmetic gate makes its two halves through one helper, which takes its tint from the operation
 * and its label from the sign and operand functions. The trigger sits on the root, so hiding a
 * half leaves the volume in place.
 */
#include "runner/GateLook.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "runner/PieceMaterials.h"

namespace {

using pf::Vec3;
using namespace PieceLook;

constexpr float kHalfWidth = 3.f;   // each half covers one side of the steering range
constexpr float kHeight = 3.2f;
constexpr float kGlassAlpha = 0.45f;
constexpr float kEnemyGlassAlpha = 0.3f;

// Map records are in the map's own frame.
void Place(pf::Transform* t, const Vec3& position, const Vec3& euler, const Vec3& scale) {
    t->SetLocalPosition(position);
    t->SetLocalEuler(euler);
    t->SetLocalScale(scale);
}

// The returned `glass` is a holder for both pane and label, so hiding it hides the whole half.
// When unseen work is skipped, the holder still exists but `renderer` and `text` stay null, so
// callers must check them.
GateHalfLook Half(pf::Transform* parent, const char* name, float x, ScoreHandleType type, int operand) {
    GateHalfLook half;
    const Color tint = IsGoodOperation(type) ? kGood : kBad;
    half.glass = pf::GameObject::Create(name, parent);
    half.glass->GetTransform()->SetLocalPosition(Vec3(x, 0.f, 0.f));
    if (pf::App::SkipsUnseenWork()) return half;  // the pane and its label only show
    // Only the tint's red, green and blue are kept; the alpha comes from kGlassAlpha.
    auto material = OwnGlass(Color(Vec3(tint), kGlassAlpha));
    pf::GameObject* pane = Part(half.glass->GetTransform(), "Pane", Box(), material, Vec3(0.f, kHeight * 0.5f, 0.f),
                                Vec3(kHalfWidth - 0.1f, kHeight, 0.12f));
    half.renderer = pane->GetComponent<pf::MeshRenderer>();
    pf::GameObject* label = pf::GameObject::Create("Label", half.glass->GetTransform());
    // The pane is 0.12 thick, so its face lies at z = -0.06; a label at -0.1 stands just in front
    // of it.
    label->GetTransform()->SetLocalPosition(Vec3(0.f, kHeight * 0.55f, -0.1f));
    half.text = label->AddComponent<pf::WorldText>(GateLabel(type, operand));
    half.text->size = 1.5f;
    half.text->faceCamera = false;
    return half;
}

}  // namespace

std::string GateSign(ScoreHandleType type) {
    switch (type) {
        case ScoreHandleType::Plus: return "+";
        case ScoreHandleType::Minus: return "-";
        case ScoreHandleType::Multiple: return "x";
        case ScoreHandleType::Divide: return "\xC3\xB7";  // ÷
    }
    // Reached only by a value outside the enumeration; the label is then the bare number.
    return {};
}

std::string GateLabel(ScoreHandleType type, int operand) { return GateSign(type) + std::to_string(operand); }

// With a playerScore of 3, "-5" becomes "-8" while "x2" stays "x2". Code that applies the gate's
// score needs this same result, or the label and the effect disagree.
int GateOperand(ScoreHandleType type, int operand, int playerScore) {
    return type == ScoreHandleType::Plus || type == ScoreHandleType::Minus ? operand + playerScore : operand;
}

bool IsGoodOperation(ScoreHandleType type) { return type == ScoreHandleType::Plus || type == ScoreHandleType::Multiple; }

ArithmeticGateLook BuildArithmeticGateLook(pf::Transform* parent, const PlusMinusMultipleDivideData& gate,
                                           int playerScore) {
    ArithmeticGateLook look;
    look.root = pf::GameObject::Create("PlusMinusMultipleDivide", parent);
    pf::Transform* t = look.root->GetTransform();
    Place(t, gate.position, gate.rotation, gate.localScale);
    // The halves are centred at x = -1.5 and 1.5; panes 2.9 wide leave a 0.1 gap in the middle,
    // where the centre post stands.
    look.left = Half(t, "Left", -kHalfWidth * 0.5f, gate.leftType, GateOperand(gate.leftType, gate.leftScore, playerScore));
    look.right = Half(t, "Right", kHalfWidth * 0.5f, gate.rightType, GateOperand(gate.rightType, gate.rightScore, playerScore));
    // The posts only show, like each half's pane and label: a run nobody watches goes without.
    if (!pf::App::SkipsUnseenWork())
        for (const float x : {-kHalfWidth - 0.1f, 0.f, kHalfWidth + 0.1f})
            Part(t, "Post", Box(), Solid(kHazardWhite), Vec3(x, kHeight * 0.5f, 0.f), Vec3(0.16f, kHeight + 0.2f, 0.2f));
    // One volume across both halves: the ball's side position picks the half.
    auto* hit = look.root->AddComponent<pf::BoxCollider>(Vec3(2.f * kHalfWidth, kHeight, 0.4f));
    // Raised by half its height, the volume spans y = 0 to 3.2. It is made even when the visible
    // parts are skipped, so unwatched runs meet the same gate.
    hit->SetCenter(Vec3(0.f, kHeight * 0.5f, 0.f));
    hit->SetTrigger(true);
    return look;
}

EnemyGateLook BuildEnemyGateLook(pf::Transform* parent, const GateData& gate) {
    EnemyGateLook look;
    pf::GameObject* root = look.root = pf::GameObject::Create("Gate", parent);
    pf::Transform* t = root->GetTransform();
    Place(t, gate.position, gate.rotation, gate.localScale);
    pf::GameObject* glass = Part(t, "Glass", Box(), OwnGlass(Color(0.7f, 0.45f, 1.f, kEnemyGlassAlpha)), Vec3(0.f, 1.5f, 0.f),
                                 Vec3(2.f * kHalfWidth, 3.f, 0.1f));
    look.glass = glass->GetComponent<pf::MeshRenderer>();
    for (const float side : {-1.f, 1.f})
        Part(t, "Post", Box(), Solid(Color(0.55f, 0.35f, 0.85f, 1.f)), Vec3(side * (kHalfWidth + 0.1f), 1.6f, 0.f), Vec3(0.2f, 3.2f, 0.2f));
    auto* hit = root->AddComponent<pf::BoxCollider>(Vec3(2.f * kHalfWidth, 3.f, 0.4f));
    hit->SetCenter(Vec3(0.f, 1.5f, 0.f));
    hit->SetTrigger(true);
    return look;
}
