/*
 * Breaks the pane when the player's ball touches it and fades it by the ball's distance until
 * then. OnStart fills in unset pointers, saves the colour and registers with NearbyPieces, which
 * drives NearStep.
 */
#include "runner/Glass.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "runner/Feedback.h"
#include "runner/PieceContact.h"
#include "runner/PieceFade.h"
#include "runner/PlayerBalls.h"

#include <glm/geometric.hpp>

void Glass::OnStart() {
    if (!rootObject) rootObject = Owner();
    if (!transform) transform = GetTransform();
    if (glassRenderere && glassRenderere->material) color = glassRenderere->material->color;
    NearbyPieces::Add(*this, *this, transform->Position());
}

void Glass::NearStep(const pf::Vec3& ballPosition) {
    if (!glassRenderere || !glassRenderere->material) return;
    const float alpha = PieceFade::Value(glm::distance(transform->Position(), ballPosition), PieceFade::kGlassOffset);
    // A fade value of 0.5 gives alpha 0.5 × 0.35 = 0.175; the saved colour supplies the rest.
    glassRenderere->material->color = Color(pf::Vec3(color), alpha * defaultAlpha);
}

void Glass::OnTriggerEnter(pf::Collider* other) {
    PlayerBalls* ball = PieceContact::PlayerBallOf(other);
    if (!ball) return;
    // The lines below use the ball alone and no member of the pane.
    pf::Destroy(rootObject ? rootObject : Owner());
    Feedback::Sound(SoundType::GlassBreak);
    Feedback::Haptic(pf::HapticKind::HeavyImpact);
    // The shards follow the ball's model where it has one, else its transform.
    const pf::Transform* pivot = ball->modelPivot ? ball->modelPivot : ball->transform;
    Feedback::PopOn(EffectType::GlassBreak, pivot->Position(), pivot);
}
