#pragma once
// The arithmetic gate: two glass halves side by side, each with an operation (+, -, x, ÷) and an
// operand. The ball takes the half on its side (left when its side position is below 0) once per
// gate; plus and minus operands are raised by the starting score upgrade when the gate starts.
// Helpful halves are green, harmful ones red; glass and labels fade in as the ball comes near.
#include "platform/core/Component.h"
#include "runner/NearbyPieces.h"
#include "base/Enums.h"
#include "data/Looks.h"

#include <cstdint>
#include <string>

namespace pf {
class MeshRenderer;
class WorldText;
}  // namespace pf
struct ArithmeticGateLook;
struct PlusMinusMultipleDivideData;

class PlusMinusMultipleDivide : public pf::Behaviour, private NearbyPieces::Client {
public:
    static constexpr float kDefaultAlpha = 0.45f;

    bool isTrigger = false;  // used: the gate acts once
    ScoreHandleType leftType = ScoreHandleType::Plus, rightType = ScoreHandleType::Plus;
    int leftScore = 0, rightScore = 0;
    pf::WorldText* leftText = nullptr;
    pf::WorldText* rightText = nullptr;
    Color goodColor, badColor;
    pf::MeshRenderer* leftRenderer = nullptr;
    pf::MeshRenderer* rightRenderer = nullptr;
    pf::GameObject* leftGlass = nullptr;
    pf::GameObject* rightGlass = nullptr;
    pf::Transform* transform = nullptr;  // the gate's node; own transform when unset
    float defaultAlpha = kDefaultAlpha;
    Color leftColor, rightColor, leftTextColor, rightTextColor;
    float alpha = 0.f;

    PlusMinusMultipleDivide();

    // Applies one half to the player's ball: the score change, its effect.
    void Handle(ScoreHandleType type, int operand);
    // The sign of an operation ("+", "-", "x", "÷").
    static std::string GetIt(ScoreHandleType type);
    // The change `Handle` passes for a ball of score `score`. The divide keeps the remainder
    // (10 ÷ 3 gives 4); a result past the int range stops at its end instead of wrapping round.
    static int ScoreChange(ScoreHandleType type, int operand, int score);

    // Puts the behaviour on a gate built by BuildArithmeticGateLook, with the record's halves.
    static PlusMinusMultipleDivide* AddTo(const ArithmeticGateLook& look, const PlusMinusMultipleDivideData& data);

protected:
    void OnStart() override;
    void OnTriggerEnter(pf::Collider* other) override;

private:
    void NearStep(const pf::Vec3& ballPosition) override;
    bool NearStepDrawsOnly() const override { return true; }  // a fade
};
