/*
 * Takes enemy balls out of play and fades the gate's glass by the ball's distance. OnStart saves
 * the glass colour and registers with NearbyPieces, which drives NearStep; a touching enemy ball
 * has its path tween killed, then is scaled to 0 and destroyed.
 */
#include "runner/Gate.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "runner/EnemyBalls.h"
#include "runner/GateLook.h"
#include "runner/PieceContact.h"
#include "runner/PieceFade.h"

#include <glm/geometric.hpp>

Gate* Gate::AddTo(const EnemyGateLook& look) {
    if (!look.root) return nullptr;
    auto* gate = look.root->AddComponent<Gate>();
    gate->glassRenderer = look.glass;
    return gate;
}

void Gate::OnStart() {
    if (!transform) transform = GetTransform();
    if (glassRenderer && glassRenderer->material) color = glassRenderer->material->color;
    NearbyPieces::Add(*this, *this, transform->Position());
}

void Gate::NearStep(const pf::Vec3& ballPosition) {
    if (!glassRenderer || !glassRenderer->material) return;
    const float alpha = PieceFade::Value(glm::distance(transform->Position(), ballPosition), PieceFade::kEnemyGateOffset);
    // Only the saved red, green and blue are reused; a fade value of 0.5 gives alpha 0.5 × 0.3 =
    // 0.15.
    glassRenderer->material->color = Color(pf::Vec3(color), alpha * defualtAlpha);
}

void Gate::OnTriggerEnter(pf::Collider* other) {
    if (!other || !other->Owner()->CompareTag(PieceContact::kEnemyBallTag)) return;
    auto* enemy = dynamic_cast<EnemyBalls*>(Balls::GetBall(other));
    if (!enemy || enemy->isShrinking) return;
    // Set at once, so a second contact during the shrink cannot start another one.
    enemy->isShrinking = true;
    enemy->EndRunning();
    pf::Transform* pivot = enemy->modelPivot ? enemy->modelPivot : enemy->transform;
    // The ball may be destroyed by other code within the half second, so the callback holds a
    // reference it can test, not a raw pointer.
    const pf::Ref<pf::GameObject> ball(enemy->rootObject);
    pf::Tween::Scale(pivot, 0.f, kShrinkSeconds).SetEase(pf::Ease::Linear).OnComplete([ball] {
        if (pf::GameObject* go = ball.Get()) pf::Destroy(go);
    });
}
