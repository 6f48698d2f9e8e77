/*
 * Builds a game object carrying one trail ribbon from a ball's look, raising time to at least 0.01
 * and width to at least 0.
 */
#include "runner/models/TrailModel.h"

#include "platform/core/GameObject.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <string>

pf::GameObject* BuildTrailModel(BallId id, const TrailLook& look) {
    pf::GameObject* root = pf::GameObject::Create("Trail " + std::string(ToString(id)));
    auto* trail = root->AddComponent<pf::TrailRenderer>();
    trail->time = std::max(look.time, 0.01f);
    trail->widthStart = std::max(look.width, 0.f);
    trail->widthEnd = 0.f;
    trail->colorStart = look.color;
    // Only the alpha differs from the start colour, so the tail keeps its hue.
    trail->colorEnd = Color(look.color.r, look.color.g, look.color.b, 0.f);
    trail->minVertexDistance = 0.25f;
    trail->maxPoints = 64;
    return root;
}
