#pragma once
// Base of the road-wide pieces with a label (jump pads, speed zones): the label fades in as the
// ball comes near, by the piece's own offset. Derived pieces read their record in ReadRecord.
#include "platform/core/Component.h"
#include "runner/NearbyPieces.h"
#include "data/Looks.h"

namespace pf {
class WorldText;
}
struct MapObjectData;

class LabelledPiece : public pf::Behaviour, private NearbyPieces::Client {
public:
    pf::Transform* transform = nullptr;  // fade distance; own transform when unset
    pf::WorldText* text = nullptr;
    Color color{1.f};

protected:
    explicit LabelledPiece(float fadeOffset) : fadeOffset_(fadeOffset) { SetNoFrameSteps(); }
    void OnStart() override;
    // The values of the piece's map record, when it was placed from one.
    virtual void ReadRecord(const MapObjectData& record) = 0;

private:
    void NearStep(const pf::Vec3& ballPosition) override;
    bool NearStepDrawsOnly() const override { return true; }  // a fade
    float fadeOffset_;
};
