/*
 * Runs a gate with two halves, each of which applies one arithmetic operation to the player's
 * score. On start the operands are settled against the current score, the labels and colours are
 * set, and the gate is registered for steps near the ball. Those steps fade both halves by
 * distance. The first contact with the player's ball uses up the whole gate: the ball's side picks
 * the half, whose operation is turned into a score change and passed to the ball.
 */
#include "runner/PlusMinusMultipleDivide.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "runner/Feedback.h"
#include "runner/GateLook.h"
#include "runner/PieceContact.h"
#include "runner/PieceFade.h"
#include "runner/PieceMaterials.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "data/GameData.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace {

void SetAlpha(pf::MeshRenderer* renderer, const Color& color, float alpha) {
    if (renderer && renderer->material) renderer->material->color = Color(pf::Vec3(color), alpha);
}

void SetAlpha(pf::WorldText* text, const Color& color, float alpha) {
    if (text) text->color = Color(pf::Vec3(color), alpha);
}

}  // namespace

PlusMinusMultipleDivide::PlusMinusMultipleDivide() : goodColor(PieceLook::kGood), badColor(PieceLook::kBad) {
    SetNoFrameSteps();  // stepped near the ball only
}

std::string PlusMinusMultipleDivide::GetIt(ScoreHandleType type) { return GateSign(type); }

// Returns the difference to add, not the new score. At a score of 50, times 3 gives 2 * 50 = 100,
// so the score becomes 150. An unknown type changes nothing.
int PlusMinusMultipleDivide::ScoreChange(ScoreHandleType type, int operand, int score) {
    // Worked in 64 bits because the product of two ints may not fit in one.
    const std::int64_t s = score, n = operand;
    std::int64_t change = 0;
    switch (type) {
        case ScoreHandleType::Plus: change = n; break;
        case ScoreHandleType::Minus: change = -n; break;
        case ScoreHandleType::Multiple: change = (n - 1) * s; break;
        case ScoreHandleType::Divide: {
            // An operand of 0 gives a change of 0 instead of a division by zero. The remainder
            // stays in the score: 50 by 4 gives q = 12 and a change of -36, leaving 14.
            const std::int64_t q = n == 0 ? 0 : s / n;  // truncated toward zero
            change = (1 - n) * q;
            break;
        }
        default: return 0;
    }
    // The new score stays inside the int range (a big score through x9 would wrap negative).
    const std::int64_t top = std::numeric_limits<int>::max();
    // At 2,000,000,000 times 9 the change of 16,000,000,000 is cut to 147,483,647, which lands
    // exactly on the int maximum.
    change = std::clamp(change, -top - s, top - s);
    // With a negative score the upper bound top - s lies above the int maximum, so the change
    // itself needs this second limit before the cast.
    return int(std::clamp<std::int64_t>(change, std::numeric_limits<int>::min(), top));
}

PlusMinusMultipleDivide* PlusMinusMultipleDivide::AddTo(const ArithmeticGateLook& look,
                                                        const PlusMinusMultipleDivideData& data) {
    if (!look.root) return nullptr;
    auto* gate = look.root->AddComponent<PlusMinusMultipleDivide>();
    gate->leftType = data.leftType;
    gate->rightType = data.rightType;
    gate->leftScore = data.leftScore;
    gate->rightScore = data.rightScore;
    gate->leftText = look.left.text;
    gate->rightText = look.right.text;
    gate->leftRenderer = look.left.renderer;
    gate->rightRenderer = look.right.renderer;
    gate->leftGlass = look.left.glass;
    gate->rightGlass = look.right.glass;
    return gate;
}

void PlusMinusMultipleDivide::OnStart() {
    if (!transform) transform = GetTransform();
    const int playerScore = PlayerCon::Data().playerScore;
    // The operand is replaced once, so the label and the later score change use the same number
    // even if the score moves on.
    leftScore = GateOperand(leftType, leftScore, playerScore);
    rightScore = GateOperand(rightType, rightScore, playerScore);
    if (leftText) leftText->text = GateLabel(leftType, leftScore);
    if (rightText) rightText->text = GateLabel(rightType, rightScore);
    const auto tint = [this](ScoreHandleType type) { return IsGoodOperation(type) ? goodColor : badColor; };
    SetAlpha(leftRenderer, tint(leftType), defaultAlpha);
    SetAlpha(rightRenderer, tint(rightType), defaultAlpha);
    // The base colours are kept because NearStep rebuilds each colour from them, so repeated
    // fading doesn't add up.
    leftColor = tint(leftType);
    rightColor = tint(rightType);
    leftTextColor = leftText ? leftText->color : Color(1.f);
    rightTextColor = rightText ? rightText->color : Color(1.f);
    NearbyPieces::Add(*this, *this, transform->Position());
}

void PlusMinusMultipleDivide::NearStep(const pf::Vec3& ballPosition) {
    alpha = PieceFade::Value(glm::distance(transform->Position(), ballPosition), PieceFade::kArithmeticGateOffset);
    // The panes are never more opaque than defaultAlpha when alpha is at most 1, while the texts
    // take the fade value directly.
    SetAlpha(leftRenderer, leftColor, alpha * defaultAlpha);
    SetAlpha(rightRenderer, rightColor, alpha * defaultAlpha);
    SetAlpha(leftText, leftTextColor, alpha);
    SetAlpha(rightText, rightTextColor, alpha);
}

void PlusMinusMultipleDivide::OnTriggerEnter(pf::Collider* other) {
    if (isTrigger) return;
    PlayerBalls* ball = PieceContact::PlayerBallOf(other);
    if (!ball) return;
    // Set only once the player's ball is confirmed, so other colliders don't use up the gate, and
    // before the score changes, so a second contact counts for nothing.
    isTrigger = true;
    Feedback::Sound(SoundType::GlassBreak);
    Feedback::Haptic(pf::HapticKind::HeavyImpact);
    // Exactly 0 counts as the right half.
    const bool left = ball->transform->LocalPosition().x < 0.f;
    Handle(left ? leftType : rightType, left ? leftScore : rightScore);
    if (pf::GameObject* glass = left ? leftGlass : rightGlass) glass->SetActive(false);
}

void PlusMinusMultipleDivide::Handle(ScoreHandleType type, int operand) {
    PlayerCon* player = PlayerCon::Ins();
    PlayerBalls* ball = player ? player->playerBall : nullptr;
    if (!ball) return;
    EffectType effect = EffectType::None;
    switch (type) {
        case ScoreHandleType::Plus:
        case ScoreHandleType::Multiple: effect = EffectType::GlassGreen; break;
        case ScoreHandleType::Minus:
        case ScoreHandleType::Divide: effect = EffectType::GlassRed; break;
        default: return;  // not an operation
    }
    // The change is worked out from the score before the update. Types that aren't operations have
    // already returned, so they bring neither a score change nor an effect.
    ball->UpdateScore(ScoreChange(type, operand, ball->Score));
    Feedback::PopOn(effect, ball->transform->Position(), ball->transform, ball->modelPivot);
}
