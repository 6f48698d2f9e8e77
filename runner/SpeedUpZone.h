#pragma once
// A speed zone across the road: the first touch speeds the run up for `duration` seconds (from the
// zone's map record). Its label fades in as the ball comes near.
#include "runner/LabelledPiece.h"

class SpeedUpZone : public LabelledPiece {
public:
    float duration = 3.5f;
    bool isTrigger = false;

    SpeedUpZone();

protected:
    void ReadRecord(const MapObjectData& record) override;
    void OnTriggerEnter(pf::Collider* other) override;
};
