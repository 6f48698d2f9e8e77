#pragma once
// The look of the map's gates: the arithmetic gate (two glass halves side by side, green for a
// helping operation and red for a harming one, each with its sign and operand drawn large) and the
// enemy-ball gate. Each gate's trigger volume sits on its root, where the track-piece code adds
// the gate's behaviour.
#include "runner/maps/MapRecord.h"
#include "base/Enums.h"

#include <string>

namespace pf {
class GameObject;
class MeshRenderer;
class Transform;
class WorldText;
}  // namespace pf

struct GateHalfLook {
    pf::GameObject* glass = nullptr;      // hidden once the ball has passed it
    pf::MeshRenderer* renderer = nullptr; // its own material, so each half fades alone
    pf::WorldText* text = nullptr;
};

struct ArithmeticGateLook {
    pf::GameObject* root = nullptr;
    GateHalfLook left, right;
};

struct EnemyGateLook {
    pf::GameObject* root = nullptr;
    pf::MeshRenderer* glass = nullptr;  // its own material, so it fades alone
};

// The sign of an operation: "+", "-", "x", "÷"; empty for a value outside the enumeration.
std::string GateSign(ScoreHandleType type);
// A half's label: the sign directly followed by the operand ("+12", "x2").
std::string GateLabel(ScoreHandleType type, int operand);
// Plus and minus operands are raised by the starting score upgrade; the others are kept.
int GateOperand(ScoreHandleType type, int operand, int playerScore);
bool IsGoodOperation(ScoreHandleType type);

// Under `parent`, at the record's pose; labels show the operands as raised for `playerScore`.
ArithmeticGateLook BuildArithmeticGateLook(pf::Transform* parent, const PlusMinusMultipleDivideData& gate,
                                           int playerScore);
EnemyGateLook BuildEnemyGateLook(pf::Transform* parent, const GateData& gate);
