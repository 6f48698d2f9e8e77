/*
 * Loads a piece's record at start, then sets its label's alpha from the ball's distance.
 */
#include "runner/LabelledPiece.h"

#include "platform/core/GameObject.h"
#include "platform/render/WorldText.h"
#include "runner/MapObject.h"
#include "runner/PieceFade.h"

#include <glm/geometric.hpp>

void LabelledPiece::OnStart() {
    if (!transform) transform = GetTransform();
    // A piece with no MapObject above it keeps its default values.
    if (const MapObject* piece = GetComponentInParent<MapObject>()) ReadRecord(piece->pieceData);
    // NearStep keeps this colour's red, green and blue and replaces its alpha.
    if (text) color = text->color;
    NearbyPieces::Add(*this, *this, transform->Position());
}

void LabelledPiece::NearStep(const pf::Vec3& ballPosition) {
    if (!text) return;
    text->color = Color(pf::Vec3(color), PieceFade::Value(glm::distance(transform->Position(), ballPosition), fadeOffset_));
}
